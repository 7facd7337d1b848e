// A check box with a caption; OnClick runs on a user's click and when code
// changes the checked state.
#pragma once

#include <QCheckBox>
#include <functional>

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr) : QCheckBox(parent)
    {
        connect(this, &QCheckBox::toggled, this, [this] {
            if (OnClick)
                OnClick();
        });
    }

    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c) { setChecked(c); }

    std::function<void()> OnClick;
};
