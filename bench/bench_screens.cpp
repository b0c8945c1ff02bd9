// Screens on a real display: an Xvfb of its own at 1920x1080, the program started on the
// demo installation and driven by keys sent through XTest, each screen timed from the key
// sent to the last XDamage report before the display falls quiet (the screen fully
// drawn). Beside it, the baseline: a minimal Qt window of the same size that paints itself
// afresh on each key (bench/minimal_window.cpp --keys), timed the same way, before and
// after the program's session. For each screen it prints the program's time, the
// baseline's median, their ratio and their difference (for the first opening, and for the
// median of the openings when a screen is opened more than once); then the program's resident
// memory after the session (an exam with its summary, 50 practice answers, both
// exercises, the history, the count table).
//
//   bench_screens [--quiet MS] [--rounds N] [--trace]
//
// --quiet: how long the display must stay still to count as drawn (300 ms; the exam's
// clock ticks every second, so it stays well under that); --rounds: how many times each
// screen that opens and closes freely is opened (3; the median is printed); --trace:
// the title of the window on top after every step.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int g_quietMs = 300;
bool g_trace = false;

// A key with its modifiers, as XTest presses it.
struct Key
{
    KeySym sym;
    bool control = false;
    bool alt = false;
    bool shift = false;
};

class XDisplay
{
public:
    bool open(const QByteArray &name)
    {
        m_display = XOpenDisplay(name.constData());
        if (!m_display)
            return false;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)
            || !XDamageQueryExtension(m_display, &m_damageEvent, &error))
            return false;
        m_root = DefaultRootWindow(m_display);
        // Drawing into any window of a display without a compositor is drawing on the
        // root's screen, so the root's damage reports every window's.
        XDamageCreate(m_display, m_root, XDamageReportRawRectangles);
        XSync(m_display, False);
        return true;
    }

    ~XDisplay() { close(); }

    // Closes the connection, which must be done before the server ends.
    void close()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
    }

    // Waits until nothing has been drawn for the quiet time (or the deadline passed)
    // and returns when the last drawing was reported, or a negative number if none was.
    double lastDamageWhenQuiet(double deadlineMs = 60000)
    {
        const double start = nowMs();
        double last = -1;
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_damageEvent + XDamageNotify) {
                    last = nowMs();
                    const XRectangle &area = reinterpret_cast<XDamageNotifyEvent &>(event).area;
                    m_largestArea = std::max(m_largestArea, double(area.width) * area.height);
                }
            }
            const double now = nowMs();
            const double since = last >= 0 ? last : start;
            if (now - since >= g_quietMs || now - start >= deadlineMs)
                return last;
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, std::max(1, int(g_quietMs - (now - since))));
        }
    }

    // Presses and releases the key, and returns when the press was sent.
    double press(const Key &key)
    {
        std::vector<KeyCode> modifiers;
        if (key.control)
            modifiers.push_back(XKeysymToKeycode(m_display, XK_Control_L));
        if (key.alt)
            modifiers.push_back(XKeysymToKeycode(m_display, XK_Alt_L));
        if (key.shift)
            modifiers.push_back(XKeysymToKeycode(m_display, XK_Shift_L));
        for (KeyCode m : modifiers)
            XTestFakeKeyEvent(m_display, m, True, CurrentTime);
        XFlush(m_display);
        const double sent = nowMs();
        const KeyCode code = XKeysymToKeycode(m_display, key.sym);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
            XTestFakeKeyEvent(m_display, *m, False, CurrentTime);
        XFlush(m_display);
        return sent;
    }

    // The key's time to the last drawing after it, in ms; negative when nothing was drawn.
    // With the title of a window it opens, the drawing goes on until that window is on
    // top and has been drawn whole (one report as large as the window: its first
    // painting): on a loaded machine a screen may take longer to build than the quiet
    // time, after the button's own drawing.
    double timeKey(const Key &key, const std::string &title = std::string())
    {
        lastDamageWhenQuiet();
        const bool opens = !title.empty() && !topTitleBegins(title);
        m_largestArea = 0;
        const double sent = press(key);
        double last = -1;
        for (;;) {
            const double drawn = lastDamageWhenQuiet();
            if (drawn >= 0)
                last = drawn;
            if (!opens || nowMs() - sent > 60000)
                break;
            if (topTitleBegins(title) && m_largestArea >= 0.9 * m_topArea)
                break;
        }
        return last < 0 ? -1 : last - sent;
    }

    bool topTitleBegins(const std::string &title) { return topTitle().compare(0, title.size(), title) == 0; }

    // The title of the topmost window shown.
    std::string topTitle()
    {
        Window rootReturn = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_root, &rootReturn, &parent, &children, &count))
            return std::string();
        const Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        std::string title;
        for (unsigned i = count; i-- > 0 && title.empty();) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            m_topArea = double(attributes.width) * attributes.height;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(m_display, children[i], name, 0, 1024, False, utf8, &type, &format, &items, &after,
                                   &data) == Success && data) {
                title.assign(reinterpret_cast<char *>(data), items);
                XFree(data);
            }
        }
        if (children)
            XFree(children);
        return title;
    }

private:
    Display *m_display = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    // The largest rectangle reported since a key, and the size of the window on top.
    double m_largestArea = 0;
    double m_topArea = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Starts an Xvfb of its own and returns its display's name ("" when it did not start).
QByteArray startXvfb(QProcess &xvfb)
{
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                       QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                       QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(30000))
        return QByteArray();
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(60000))
        number += xvfb.readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QByteArray() : ":" + number;
}

QProcessEnvironment environment(const QByteArray &display, const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(folder), path);
    }
    env.insert(QStringLiteral("TAVRI_HOME"), QStringLiteral(TAVRI_PROGRAM_FOLDER));
    env.insert(QStringLiteral("TAVRI_DRIVES"), QStringLiteral(TAVRI_PROGRAM_FOLDER "/drive"));
    return env;
}

// The baseline: the minimal window's repaint on each of a number of keys.
std::vector<double> baselineTimes(XDisplay &x, const QProcessEnvironment &env, int keys)
{
    QProcess window;
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(TAVRI_MINIMAL_WINDOW), {QStringLiteral("--keys")});
    std::vector<double> times;
    if (!window.waitForStarted(30000))
        return times;
    for (int i = 0; i < 100 && x.topTitle() != "minimal"; ++i)
        x.lastDamageWhenQuiet(200);
    x.lastDamageWhenQuiet();
    for (int i = 0; i < keys; ++i) {
        const double ms = x.timeKey({XK_space});
        if (ms >= 0)
            times.push_back(ms);
    }
    window.kill();
    window.waitForFinished(30000);
    return times;
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The program's session, step by step: each step presses its keys, the last one timed
// when the step has a name.
class Session
{
public:
    explicit Session(XDisplay &x) : m_x(x) {}

    // Presses the keys; with a name, times the last one and checks that the window on
    // top then has a title beginning with the given one. A step that changes the window
    // on top in place (the correction under a closed question) is timed by the quiet alone.
    void step(const char *name, const std::vector<Key> &keys, const std::string &title = std::string(),
              bool opensWindow = true)
    {
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            m_x.lastDamageWhenQuiet();
            m_x.press(keys[i]);
        }
        const double ms = m_x.timeKey(keys.back(), opensWindow ? title : std::string());
        const std::string onTop = m_x.topTitle();
        if (name) {
            if (std::find(m_order.begin(), m_order.end(), name) == m_order.end())
                m_order.push_back(name);
            m_times[name].push_back(ms);
            if (onTop.compare(0, title.size(), title) != 0)
                m_wrong[name] = onTop;
        }
        if (g_trace)
            std::fprintf(stderr, "%-40s %8.1f ms  on top: %s\n", name ? name : "(step)", ms, onTop.c_str());
    }

    void repeat(int times, const std::vector<Key> &keys)
    {
        for (int i = 0; i < times; ++i)
            step(nullptr, keys);
    }

    const std::map<std::string, std::vector<double>> &times() const { return m_times; }
    // The steps timed, in the order of the session.
    const std::vector<std::string> &order() const { return m_order; }
    // The title on top after a step that did not open what it should have.
    std::string wrongWindow(const std::string &step) const
    {
        const auto it = m_wrong.find(step);
        return it == m_wrong.end() ? std::string() : it->second;
    }

private:
    XDisplay &m_x;
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, std::string> m_wrong;
    std::vector<std::string> m_order;
};

} // namespace

int main(int argc, char **argv)
{
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--quiet" && i + 1 < argc)
            g_quietMs = std::atoi(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--trace")
            g_trace = true;
        else {
            std::fprintf(stderr, "usage: bench_screens [--quiet MS] [--rounds N] [--trace]\n");
            return 2;
        }
    }

    QProcess xvfb;
    const QByteArray display = startXvfb(xvfb);
    XDisplay x;
    if (display.isEmpty() || !x.open(display)) {
        std::fprintf(stderr, "bench_screens: Xvfb with XTest and DAMAGE did not start\n");
        return 1;
    }
    QTemporaryDir home;
    const QProcessEnvironment env = environment(display, home);

    std::vector<double> baseline = baselineTimes(x, env, 15);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer started;
    started.start();
    program.start(QStringLiteral(TAVRI_PROGRAM), {});
    if (!program.waitForStarted(30000)) {
        std::fprintf(stderr, "bench_screens: the program did not start\n");
        return 1;
    }
    // The menu is up once it has been drawn and the display has fallen quiet for a while.
    while (started.elapsed() < 120000 && x.topTitle().empty())
        x.lastDamageWhenQuiet(200);
    // The banks load on a thread behind a banner: two seconds without drawing.
    const int quiet = g_quietMs;
    g_quietMs = std::max(quiet, 2000);
    x.lastDamageWhenQuiet();
    g_quietMs = quiet;
    if (g_trace)
        std::fprintf(stderr, "menu: %s\n", x.topTitle().c_str());

    Session s(x);
    const Key space{XK_space}, tab{XK_Tab}, shiftTab{XK_Tab, false, false, true}, escape{XK_Escape}, right{XK_Right};

    // The AB exam from the menu (the focus starts on its button): 30 answers, each with
    // the move to the next statement, the last move opening the summary; the correction
    // confirmed (Tab takes the question's other button, OK), back to the menu.
    s.step("menu -> exam", {space}, "TAVRI - Esame AB");
    s.repeat(29, {{XK_v}, right});
    s.step("statement 30 -> summary", {{XK_v}, right}, "TAVRI - Esame AB: riepilogo");
    s.step("summary -> correction", {{XK_c}, tab, space}, "TAVRI - Esame AB: riepilogo", false);
    s.step(nullptr, {{XK_t}});

    // The history, opened and closed by its keys.
    for (int r = 0; r < rounds; ++r) {
        s.step("menu -> history", {{XK_h, true}}, "TAVRI - Storico dei risultati");
        s.step(nullptr, {escape});
    }

    // The AB topics (the history gives the focus back to its button, first in the menu's
    // order, the exam's and the topics' come next), a practice sheet on the first topic,
    // 50 answers, left with Esc and the question's other button (Si).
    s.step(nullptr, {tab, tab});
    for (int r = 0; r < rounds; ++r) {
        s.step("menu -> topics", {space}, "TAVRI - Esercitazione AB per argomento");
        if (r + 1 < rounds)
            s.step(nullptr, {escape});
    }
    s.step("topics -> practice sheet", {tab, space}, "TAVRI - Esercitazione AB: ");
    s.repeat(50, {{XK_v}, right});
    s.step(nullptr, {escape, tab, space});
    s.step(nullptr, {escape});

    // Both exercises: the crossings and the speed limits, the next two buttons.
    s.step(nullptr, {tab});
    for (int r = 0; r < rounds; ++r) {
        s.step("menu -> crossings", {space}, "TAVRI - Incroci AB");
        s.step(nullptr, {{XK_u}});
    }
    s.step(nullptr, {tab});
    for (int r = 0; r < rounds; ++r) {
        s.step("menu -> speed limits", {space}, "TAVRI - Limiti di velocit");
        s.step(nullptr, {{XK_u, false, true}});
    }

    // The settings (Ctrl+P), and from them the AB count table: Shift+Tab from the first
    // control goes round to the last ones (closing, saving, the AM count, the AB count).
    for (int r = 0; r < rounds; ++r) {
        s.step(nullptr, {{XK_p, true}});
        s.step("settings -> count table", {shiftTab, shiftTab, shiftTab, shiftTab, space}, "TAVRI - Conteggio quiz A e B");
        s.step(nullptr, {escape});
        s.step(nullptr, {escape});
    }
    x.lastDamageWhenQuiet();
    const qint64 rss = residentKb(program.processId());

    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    const std::vector<double> after = baselineTimes(x, env, 15);
    baseline.insert(baseline.end(), after.begin(), after.end());
    x.close();
    xvfb.kill();
    xvfb.waitForFinished(30000);

    const double base = median(baseline);
    std::printf("Xvfb 1920x1080, quiet after %d ms; baseline (minimal window repainting on a key): median %.1f ms of %zu keys\n",
                g_quietMs, base, baseline.size());
    std::printf("%-26s %8s %8s %8s %8s %9s %8s %9s\n", "screen", "first", "median", "baseline", "ratio", "over", "ratio",
                "over");
    std::printf("%-26s %8s %8s %8s %8s %9s %8s %9s\n", "", "ms", "ms", "ms", "first", "first", "median", "median");
    for (const std::string &screen : s.order()) {
        const std::vector<double> &times = s.times().at(screen);
        const bool drawn = std::all_of(times.begin(), times.end(), [](double t) { return t >= 0; });
        const std::string wrong = s.wrongWindow(screen);
        if (!wrong.empty()) {
            std::printf("%-26s did not open: on top was \"%s\"\n", screen.c_str(), wrong.c_str());
        } else if (!drawn || base <= 0) {
            std::printf("%-26s not drawn\n", screen.c_str());
        } else {
            const double first = times.front();
            const double ms = median(times);
            std::printf("%-26s %8.1f %8.1f %8.1f %8.1f %9.1f %8.1f %9.1f\n", screen.c_str(), first, ms, base, first / base,
                        first - base, ms / base, ms - base);
        }
    }
    std::printf("resident memory after the session: %.1f MB\n", rss / 1024.0);
    return 0;
}
