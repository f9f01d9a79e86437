// What an OpenGL view costs the window it stands in, arrangement by
// arrangement, on the machine's OpenGL (Mesa's software renderer under
// Xvfb). A top-level of --size (a meeting window's) holds an ordinary label
// along its top and, below it, a host widget with the OpenGL view covering
// it and a small overlay widget above the view (a tile's name bar).
//
//   bench_gl_window_composition [--arrangement NAME] [--size WxH] [--repaints N]
//
// The arrangements:
//   raster             no OpenGL view at all
//   widget             a QOpenGLWidget in the host, made before the window shows
//   widget-late        the same, made once the window shows
//   native-host        the host a native child window (WA_NativeWindow), the
//                      QOpenGLWidget in it, made before the window shows
//   native-host-late   the same, made once the window shows
//   container          a QWindow with an OpenGL context of its own in a window
//                      container, made once the window shows; the window lets
//                      the pointer through, and draws the host's widgets over
//                      its picture, in the overlay's rectangle, from a texture
//                      of them (rendered with QWidget::render)
//   container-native   the same window, the overlay a native child window
//                      above it instead
//
// Each prints: whether the top-level's X window stayed the one it was when
// shown, its surface type, whether an OpenGL driver is mapped and the
// resident memory before and after the view is made, the CPU (every thread)
// of one repaint of the label outside the host and of one picture of the view
// (glFinish included), the colours the X server shows at the overlay and at
// the view, whether the pointer moved onto the overlay entered it and a click
// there, delivered as the X server would deliver it (to the deepest window
// there), reached the overlay widget, and
// the OpenGL warnings Qt gave. Without --arrangement every arrangement runs,
// each in a process of its own (a driver once loaded stays for the process's
// life). Run under xvfb-run; not a test.

#include "ResidentMemory.h"
#include "XScreen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const QStringList kArrangements = {QStringLiteral("raster"),          QStringLiteral("widget"),
                                   QStringLiteral("widget-late"),     QStringLiteral("native-host"),
                                   QStringLiteral("native-host-late"), QStringLiteral("container"),
                                   QStringLiteral("container-native")};

const QColor kPicture(0, 255, 0);
const QRect kOverlayRect(10, 10, 160, 28);

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Mesa's software driver and the LLVM it compiles with, or any DRI driver.
bool driverMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = maps.readAll();
    return text.contains("swrast") || text.contains("libLLVM") || text.contains("_dri.so");
}

void spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (clock.elapsed() < ms);
}

int g_glWarnings = 0;
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && (message.contains(QLatin1String("OpenGL")) || message.contains(QLatin1String("opengl")) ||
                               message.contains(QLatin1String("Rhi"))))
        ++g_glWarnings;
}

class OverlayWidget : public QWidget {
public:
    explicit OverlayWidget(QWidget* parent) : QWidget(parent) {}
    int presses = 0;
    int entered = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void enterEvent(QEnterEvent*) override { ++entered; }
};

class PictureWidget : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit PictureWidget(QWidget* parent) : QOpenGLWidget(parent) {}
    int paints = 0;

protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override {
        ++paints;
        glClearColor(kPicture.redF(), kPicture.greenF(), kPicture.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
};

// An OpenGL window of its own: clears to the picture's colour and, when it
// has an overlay source, draws that widget's pixels (rendered into a texture
// when marked stale) over the overlay's rectangle.
class PictureWindow : public QWindow, protected QOpenGLFunctions {
public:
    PictureWindow() { setSurfaceType(QWindow::OpenGLSurface); }
    ~PictureWindow() override {
        if (m_context && m_context->makeCurrent(this)) {
            m_texture.reset();
            if (m_blitter) m_blitter->destroy();
            m_context->doneCurrent();
        }
    }
    QWidget* overlaySource = nullptr;
    bool overlayStale = true;

    void present() {
        if (!isExposed()) return;
        if (!m_context) {
            m_context = new QOpenGLContext(this);
            m_context->create();
            m_context->makeCurrent(this);
            initializeOpenGLFunctions();
        }
        m_context->makeCurrent(this);
        const qreal ratio = devicePixelRatio();
        glViewport(0, 0, int(width() * ratio), int(height() * ratio));
        glClearColor(kPicture.redF(), kPicture.greenF(), kPicture.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (overlaySource) drawOverlay();
        m_context->swapBuffers(this);
        glFinish();
    }

protected:
    void exposeEvent(QExposeEvent*) override { present(); }

private:
    void drawOverlay() {
        if (overlayStale || !m_texture) {
            QImage pixels(kOverlayRect.size(), QImage::Format_RGBA8888_Premultiplied);
            pixels.fill(Qt::transparent);
            overlaySource->render(&pixels, QPoint(), QRegion(kOverlayRect), QWidget::DrawChildren);
            m_texture = std::make_unique<QOpenGLTexture>(pixels, QOpenGLTexture::DontGenerateMipMaps);
            overlayStale = false;
        }
        if (!m_blitter) {
            m_blitter = std::make_unique<QOpenGLTextureBlitter>();
            m_blitter->create();
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        m_blitter->bind();
        m_blitter->blit(m_texture->textureId(),
                        QOpenGLTextureBlitter::targetTransform(QRectF(kOverlayRect), QRect(QPoint(0, 0), size())),
                        QOpenGLTextureBlitter::OriginTopLeft);
        m_blitter->release();
        glDisable(GL_BLEND);
    }

    QOpenGLContext* m_context = nullptr;
    std::unique_ptr<QOpenGLTexture> m_texture;
    std::unique_ptr<QOpenGLTextureBlitter> m_blitter;
};

QString colourText(const QColor& c) { return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

int runArrangement(const QString& arrangement, const QSize& size, int repaints) {
    qInstallMessageHandler(countWarnings);
    const bool late = arrangement.endsWith(QLatin1String("-late")) || arrangement.startsWith(QLatin1String("container"));
    const bool container = arrangement.startsWith(QLatin1String("container"));
    const bool nativeOverlay = arrangement == QLatin1String("container-native");
    const bool composedOverlay = arrangement == QLatin1String("container");

    QWidget top;
    top.setWindowTitle(QStringLiteral("gl window composition: ") + arrangement);
    top.resize(size);
    top.move(0, 0);
    auto* label = new QLabel(QStringLiteral("outside"), &top);
    label->setAutoFillBackground(true);
    label->setGeometry(0, 0, size.width(), 100);
    auto* host = new QWidget(&top);
    host->setGeometry(0, 100, size.width(), size.height() - 100);
    if (arrangement.startsWith(QLatin1String("native-host"))) host->setAttribute(Qt::WA_NativeWindow);

    PictureWidget* widgetView = nullptr;
    PictureWindow* windowView = nullptr;
    OverlayWidget* overlay = nullptr;
    auto makeView = [&] {
        QWidget* placed = nullptr;
        if (container) {
            windowView = new PictureWindow;
            placed = QWidget::createWindowContainer(windowView, host);
            if (composedOverlay) {
                windowView->setFlag(Qt::WindowTransparentForInput);
                placed->setAttribute(Qt::WA_TransparentForMouseEvents);
                windowView->overlaySource = host;
            }
        } else {
            placed = widgetView = new PictureWidget(host);
        }
        placed->setGeometry(host->rect());
        overlay = new OverlayWidget(host);
        overlay->setGeometry(kOverlayRect);
        if (nativeOverlay) {
            overlay->setAttribute(Qt::WA_DontCreateNativeAncestors);
            overlay->setAttribute(Qt::WA_NativeWindow);
        }
        overlay->setAutoFillBackground(true);
        QPalette palette;
        // Half transparent where the view draws the overlay itself, as a name
        // bar over a picture; an X window of its own cannot be.
        palette.setColor(QPalette::Window, composedOverlay ? QColor(255, 0, 0, 128) : QColor(255, 0, 0));
        overlay->setPalette(palette);
        overlay->raise();
        if (host->isVisible()) {
            placed->show();
            overlay->show();
        }
    };
    const bool withView = arrangement != QLatin1String("raster");
    if (withView && !late) makeView();

    top.show();
    spin(500);
    const WId shownId = top.winId();
    const double rssShown = nk::bench::residentMegabytes();
    const bool driverShown = driverMapped();
    if (withView && late) {
        makeView();
        spin(500);
    }
    const bool sameWindow = top.winId() == shownId;
    const int surfaceType = int(top.windowHandle()->surfaceType());

    double cpu0 = cpuSeconds();
    for (int i = 0; i < repaints; ++i) {
        label->setText(QString::number(i));
        label->repaint();
    }
    const double labelMs = (cpuSeconds() - cpu0) * 1000 / repaints;

    double pictureMs = 0, overlayChangeMs = 0;
    if (widgetView || windowView) {
        cpu0 = cpuSeconds();
        for (int i = 0; i < repaints; ++i) {
            if (windowView) {
                windowView->present();
                continue;
            }
            // The picture, and the window's flush that follows it.
            const int before = widgetView->paints;
            widgetView->update();
            while (widgetView->paints == before) QApplication::processEvents();
            QApplication::processEvents();
        }
        pictureMs = (cpuSeconds() - cpu0) * 1000 / repaints;
        if (composedOverlay) {
            cpu0 = cpuSeconds();
            for (int i = 0; i < repaints; ++i) {
                windowView->overlayStale = true;
                windowView->present();
            }
            overlayChangeMs = (cpuSeconds() - cpu0) * 1000 / repaints;
        }
    }
    spin(300);
    QString overlaySeen = QStringLiteral("-"), viewSeen = QStringLiteral("-"), clicked = QStringLiteral("-"),
            hovered = QStringLiteral("-");
    if (overlay) {
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        const QImage screen = nk::test::xscreen::readScreen(QRect(origin, host->size()));
        overlaySeen = colourText(screen.pixelColor(kOverlayRect.center()));
        viewSeen = colourText(screen.pixelColor(host->width() / 2, host->height() / 2));
        nk::test::xscreen::movePointer(label->mapToGlobal(label->rect().center()));
        spin(200);
        const int enteredBefore = overlay->entered;
        nk::test::xscreen::movePointer(host->mapToGlobal(kOverlayRect.center()));
        spin(300);
        hovered = overlay->entered > enteredBefore ? QStringLiteral("yes") : QStringLiteral("no");
        nk::test::xscreen::clickOnScreen(host->mapToGlobal(kOverlayRect.center()));
        spin(300);
        clicked = overlay->presses > 0 ? QStringLiteral("yes") : QStringLiteral("no");
    }
    std::printf("%-17s  %-4s  %-6s  %d -> %d  %6.1f -> %6.1f MB  %8.3f  %8.3f", qPrintable(arrangement),
                sameWindow ? "kept" : "NEW", surfaceType == int(QSurface::OpenGLSurface) ? "OpenGL" : "raster",
                int(driverShown), int(driverMapped()), rssShown, nk::bench::residentMegabytes(), labelMs, pictureMs);
    if (composedOverlay) std::printf(" (%.3f with the overlay rendered anew)", overlayChangeMs);
    std::printf("  overlay %s  view %s  hover %s  click %s  warnings %d\n", qPrintable(overlaySeen),
                qPrintable(viewSeen), qPrintable(hovered), qPrintable(clicked), g_glWarnings);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption arrangementOption(QStringLiteral("arrangement"), QStringLiteral("One arrangement."),
                                               QStringLiteral("name"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The window's size."),
                                        QStringLiteral("WxH"), QStringLiteral("1600x900"));
    const QCommandLineOption repaintsOption(QStringLiteral("repaints"), QStringLiteral("Repaints measured."),
                                            QStringLiteral("n"), QStringLiteral("100"));
    parser.addOptions({arrangementOption, sizeOption, repaintsOption});
    parser.process(app);
    const QStringList wh = parser.value(sizeOption).split(QLatin1Char('x'));
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    const int repaints = std::max(1, parser.value(repaintsOption).toInt());
    if (size.width() < 200 || size.height() < 200) {
        std::fprintf(stderr, "--size: at least 200x200\n");
        return 2;
    }
    if (parser.isSet(arrangementOption)) {
        const QString arrangement = parser.value(arrangementOption);
        if (!kArrangements.contains(arrangement)) {
            std::fprintf(stderr, "--arrangement: one of %s\n", qPrintable(kArrangements.join(QStringLiteral(", "))));
            return 2;
        }
        return runArrangement(arrangement, size, repaints);
    }
    std::printf("window %dx%d, %d repaints; CPU in ms of every thread\n", size.width(), size.height(), repaints);
    std::printf("%-17s  %-4s  %-6s  %-6s  %-18s  %-8s  %-8s  on the X server\n", "arrangement", "X id", "top",
                "driver", "resident", "label", "picture");
    std::fflush(stdout);
    for (const QString& arrangement : kArrangements) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--arrangement"), arrangement, QStringLiteral("--size"), parser.value(sizeOption),
                     QStringLiteral("--repaints"), QString::number(repaints)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            std::printf("%-17s  did not finish\n", qPrintable(arrangement));
    }
    return 0;
}
