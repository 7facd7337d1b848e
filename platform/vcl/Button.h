// A push button with a caption, a hint shown as a tool tip and a click handler.
#pragma once

#include <QPushButton>
#include <functional>

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    QString Hint() const { return FHint; }
    void SetHint(const QString& h);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool s);
    bool FontBold() const { return font().bold(); }
    void SetFontBold(bool bold);

    void SetBounds(int left, int top, int w, int h) { setGeometry(left, top, w, h); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }

    // Runs the click handler as a user's click would (if enabled).
    void Click();

    std::function<void()> OnClick;

private:
    void UpdateToolTip();

    QString FHint;
    bool FShowHint = false;
};
