// qm4870-bench-window: the Qt side of the benchmark, started by qm4870-bench.
//
//   --startup --t0 NS --dir DIR [--empty]
//       Starts the configurator's main window (or, with --empty, an empty Qt
//       window of the same size) and prints the time from t0 (CLOCK_MONOTONIC,
//       taken by the driver just before starting this program) to its first
//       paint and to the end of its first frame, and the resident memory then.
//   --poll --port PATH --dir DIR --warmup N --exchanges N --paint-exchanges N --seconds S
//       Starts the main window with a settings file in DIR that names PATH as
//       the last used port, waits for the link panel's first port list, opens
//       the port with a mouse click on the panel's Open button and lets the
//       window poll. It counts the answers at the link's end-of-exchange event,
//       before the window's own handler: after N warm-up exchanges it measures
//       N exchanges (CPU of the whole process), then counts the paint events
//       of the next N exchanges, and goes on polling until S seconds have
//       passed since the port opened; then it reads the resident memory.
//
// DIR stands for the executable's folder: the window's settings file lives there.
#include "BenchCommon.h"

#include "FormDUTHiba.h"
#include "FormMain.h"
#include "ListBox.h"
#include "ProgramEnvironment.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qm4870bench;

namespace {

// The configurator window's client size, for the empty window.
constexpr int kWindowWidth = 1056;
constexpr int kWindowHeight = 569;

struct Options {
    bool startup = false;
    bool poll = false;
    bool empty = false;
    int64_t t0 = 0;
    QString dir;
    QString port;
    int warmup = 20;
    int exchanges = 200;
    int paintExchanges = 40;
    double seconds = 0;
};

bool ParseOptions(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--startup") {
            o->startup = true;
        } else if (arg == "--poll") {
            o->poll = true;
        } else if (arg == "--empty") {
            o->empty = true;
        } else if (arg == "--t0" && hasValue) {
            o->t0 = std::strtoll(argv[++i], nullptr, 10);
        } else if (arg == "--dir" && hasValue) {
            o->dir = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--port" && hasValue) {
            o->port = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--warmup" && hasValue) {
            o->warmup = std::atoi(argv[++i]);
        } else if (arg == "--exchanges" && hasValue) {
            o->exchanges = std::atoi(argv[++i]);
        } else if (arg == "--paint-exchanges" && hasValue) {
            o->paintExchanges = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            o->seconds = std::atof(argv[++i]);
        } else {
            return false;
        }
    }
    return o->startup != o->poll && !o->dir.isEmpty() && (o->startup || !o->port.isEmpty()) &&
           o->warmup >= 1 && o->exchanges >= 1 && o->paintExchanges >= 0;
}

// Reports a failure; returns the exit status for it.
int Fail(const char* what)
{
    std::fprintf(stderr, "qm4870-bench-window: %s\n", what);
    return 1;
}

// The main window as the program's start creates it, with its settings file in
// dir. Its port list searches only `port` (none when empty), never this
// machine's serial ports.
struct Window {
    Window(const QString& dir, const QString& port)
    {
        SetExecutablePath(QDir(dir).filePath(QStringLiteral("QM4870V_D")));
        form = std::make_unique<TForm_Main>();
        mbserial::PortSearch search;
        if (!port.isEmpty())
            search.extraPaths = {port.toStdString()};
        form->MB1->SetPortSearch(search); // before its first tick probes
        dialog = std::make_unique<TForm_DUTHiba>(form.get());
        form->SetFirmwareDialog(dialog.get());
        form->show();
        form->activateWindow();
    }
    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<TForm_DUTHiba> dialog;  // owned by the window: goes first
};

// Notes the first paint event of any widget and the moment the event loop has
// finished the frame that paint belongs to; then it ends the loop.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QEventLoop* loop) : FLoop(loop) {}
    int64_t firstPaint = 0;
    int64_t frameDone = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (firstPaint == 0 && event->type() == QEvent::Paint && watched->isWidgetType()) {
            firstPaint = MonotonicNs();
            QTimer::singleShot(0, this, [this] {
                frameDone = MonotonicNs();
                FLoop->quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* FLoop;
};

int RunStartup(const Options& o)
{
    QEventLoop loop;
    FirstFrame watch(&loop);
    qApp->installEventFilter(&watch);
    std::unique_ptr<QWidget> empty;
    std::unique_ptr<Window> window;
    if (o.empty) {
        empty = std::make_unique<QWidget>();
        empty->resize(kWindowWidth, kWindowHeight);
        empty->show();
        empty->activateWindow();
    } else {
        window = std::make_unique<Window>(o.dir, QString());
    }
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    if (watch.frameDone == 0)
        return Fail("no paint within 30 s");
    qApp->removeEventFilter(&watch);
    PrintResult("first_paint_ns", watch.firstPaint - o.t0);
    PrintResult("first_frame_ns", watch.frameDone - o.t0);
    PrintResult("rss_kib", ResidentKiB());
    return 0;
}

// Counts paint events per widget while on.
class PaintCounter : public QObject {
public:
    struct Entry {
        std::string name;
        long count = 0;
    };
    QWidget* window = nullptr;
    long total = 0;
    long windowItself = 0;
    std::map<const QObject*, Entry> perWidget;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++total;
            if (watched == window)
                ++windowItself;
            Entry& e = perWidget[watched];
            if (e.count++ == 0)
                e.name = Describe(static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }

    static std::string Describe(const QWidget* w)
    {
        QString s = QString::fromLatin1(w->metaObject()->className()) + u' ';
        if (!w->objectName().isEmpty()) {
            s += w->objectName();
        } else {
            s += QStringLiteral("(unnamed)");
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                if (!p->objectName().isEmpty()) {
                    s += QStringLiteral(" in ") + p->objectName();
                    break;
                }
            }
        }
        return s.toStdString();
    }

    void PrintResults(int exchanges) const
    {
        PrintResult("paint_exchanges", exchanges);
        PrintResult("paint_events", total);
        PrintResult("paint_window_itself", windowItself);
        PrintResult("paint_widgets", int64_t(perWidget.size()));
        std::vector<Entry> sorted;
        for (const auto& [widget, e] : perWidget)
            sorted.push_back(e);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Entry& a, const Entry& b) { return a.count > b.count; });
        for (const Entry& e : sorted)
            PrintResult("paint_widget", std::to_string(e.count) + ' ' + e.name);
    }
};

void WriteSettingsNaming(const QString& dir, const QString& port)
{
    QFile f(QDir(dir).filePath(QStringLiteral("QM4870V_D.ini")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[Com]\nMBLastUsedPort=" + port.toLocal8Bit() + "\n");
}

int RunPoll(const Options& o)
{
    WriteSettingsNaming(o.dir, o.port);
    Window w(o.dir, o.port);
    TMB* link = w.form->MB1;
    if (!QTest::qWaitFor([&] { return link->PortList()->Count() > 0; }, 15000))
        return Fail("the link panel listed no port");
    if (link->MBLastUsedPort() != o.port)
        return Fail("the simulator's port is not the selected one");

    ExchangeMeter meter(o.warmup, o.exchanges);
    PaintCounter paints;
    paints.window = w.form.get();
    const int measuredEnd = o.warmup + o.exchanges;
    const int paintEnd = measuredEnd + o.paintExchanges;
    long rssFirstAnswer = -1;
    int64_t openedAt = 0;
    QEventLoop loop;

    const TMasterEvent windowHandler = link->OnMBMasterEndOfEvent;
    link->OnMBMasterEndOfEvent = [&](TMBStatus status, const QString& text) {
        meter.Answer(status == stOK);
        const int n = meter.Answers();
        if (n == 1)
            rssFirstAnswer = ResidentKiB();
        // The paints an answer causes are delivered after its handler: the
        // counter runs from this answer's handler to that of paintEnd.
        if (o.paintExchanges > 0 && n == measuredEnd)
            qApp->installEventFilter(&paints);
        if (n == paintEnd)
            qApp->removeEventFilter(&paints);
        windowHandler(status, text);
        if (n >= paintEnd && MonotonicNs() - openedAt >= int64_t(o.seconds * 1e9))
            loop.quit();
    };

    QTest::mouseClick(link->OpenButton(), Qt::LeftButton);
    openedAt = MonotonicNs();
    if (!link->MBPortOpen())
        return Fail("the port did not open");
    loop.exec();
    const int64_t polledNs = MonotonicNs() - openedAt;
    const long rssEnd = ResidentKiB();

    link->OnMBMasterEndOfEvent = windowHandler;
    link->MBClosePort();
    meter.PrintResults();
    PrintResult("polled_ns", polledNs);
    PrintResult("rss_first_answer_kib", rssFirstAnswer);
    PrintResult("rss_end_kib", rssEnd);
    if (o.paintExchanges > 0)
        paints.PrintResults(o.paintExchanges);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, &o)) {
        std::fprintf(stderr, "usage: %s --startup --t0 NS --dir DIR [--empty]\n"
                             "       %s --poll --port PATH --dir DIR [--warmup N] [--exchanges N]"
                             " [--paint-exchanges N] [--seconds S]\n"
                             "Started by qm4870-bench, which prints the figures.\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return o.startup ? RunStartup(o) : RunPoll(o);
}
