// Tells, before any Qt GUI object exists, whether Qt would find a platform
// that works: Qt aborts the process when it cannot start its platform plugin,
// so InitCVIRTEEx asks here first. The platform comes from "-platform" on the
// command line, else QT_QPA_PLATFORM (a ';'-separated list, each entry
// "name[:options]"), else xcb. offscreen and minimal work wherever their plugin
// is installed; xcb works when the X display answers; wayland when its socket
// exists. Other platforms (framebuffers, GPUs, VNC) are refused, since they
// may abort or open a network port.
#include "ui_display.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace ui {
namespace {

QString argumentAfter(int argc, char **argv, const char *option) {
    for (int i = 1; argv && i + 1 < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], option) == 0 && argv[i + 1])
            return QString::fromLocal8Bit(argv[i + 1]);
    return QString();
}

QString environment(const char *name) {
    const char *v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

bool pluginInstalled(const QString &name) {
    const QString file = QStringLiteral("platforms/libq") + name + QStringLiteral(".so");
    QStringList dirs;
    const QString direct = environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!direct.isEmpty() &&
        QFileInfo::exists(direct + QStringLiteral("/libq") + name + QStringLiteral(".so")))
        return true;
    for (const QString &d :
         environment("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << d;
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &d : dirs)
        if (QFileInfo::exists(d + QLatin1Char('/') + file))
            return true;
    return false;
}

// Opens and closes one connection to the X display, through the library
// that Qt's xcb plugin uses itself.
bool xDisplayAnswers(const QString &display) {
    if (display.isEmpty())
        return false;
    void *lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    bool ok = false;
    if (connect && hasError && disconnect) {
        const QByteArray name = display.toLocal8Bit();
        void *c = connect(name.constData(), nullptr);
        if (c) {
            ok = hasError(c) == 0;
            disconnect(c); // also frees a connection in the error state
        }
    }
    dlclose(lib);
    return ok;
}

bool waylandSocketExists() {
    const QString display = environment("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return false;
    const QString path = display.startsWith(QLatin1Char('/'))
                             ? display
                             : environment("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
    struct stat st;
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

enum class Verdict { Works, Skipped, Refused };

// Qt tries the entries in order and skips one whose plugin is missing or
// whose display does not answer; it may abort on any other that fails.
Verdict judge(const QString &entry, int argc, char **argv) {
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!pluginInstalled(name))
        return Verdict::Skipped;
    if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
        return Verdict::Works;
    if (name == QLatin1String("xcb")) {
        QString display = argumentAfter(argc, argv, "-display");
        if (display.isEmpty())
            display = environment("DISPLAY");
        return xDisplayAnswers(display) ? Verdict::Works : Verdict::Skipped;
    }
    if (name == QLatin1String("wayland"))
        return waylandSocketExists() ? Verdict::Works : Verdict::Skipped;
    return Verdict::Refused;
}

} // namespace

bool displayUsable(int argc, char **argv) {
    QString platforms = argumentAfter(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = environment("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = QStringLiteral("xcb");
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Verdict v = judge(entry, argc, argv);
        if (v != Verdict::Skipped)
            return v == Verdict::Works;
    }
    return false;
}

} // namespace ui
