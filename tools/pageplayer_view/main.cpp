// pageplayer_view: draws one page with libSwfView, as the client does, into
// an offscreen framebuffer and writes it as a PNG for a person to look at.
//
//   pageplayer_view PAGE [CONFIG] [--step N] [--size WxH] --grab OUT.png
//
// PAGE is the page data (PNG or JPEG), CONFIG its animation configuration.
// The picture has the page's own size unless --size gives another; the page
// is shown at step N (0 by default). Exit status 1 when the player refuses
// the page, 2 for a wrong command line or no OpenGL.

#include "SwfView/SwfPlayer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImageReader>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {

int fail(int code, const QString& message) {
    std::fprintf(stderr, "pageplayer_view: %s\n", qPrintable(message));
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws a document page with the page player into a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("page data: a PNG or JPEG file"));
    parser.addPositionalArgument(QStringLiteral("config"), QStringLiteral("animation configuration (optional)"), QStringLiteral("[config]"));
    const QCommandLineOption step(QStringLiteral("step"), QStringLiteral("animation step to show"), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("picture size"), QStringLiteral("WxH"));
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("PNG file to write"), QStringLiteral("out.png"));
    parser.addOptions({step, size, grab});
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty() || files.size() > 2 || !parser.isSet(grab)) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    bool stepOk = false;
    const int stepNumber = parser.value(step).toInt(&stepOk);
    if (!stepOk) return fail(2, QStringLiteral("--step wants a number"));
    QSize picture = QImageReader(files.at(0)).size();
    if (parser.isSet(size)) {
        const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(parser.value(size));
        if (!m.hasMatch()) return fail(2, QStringLiteral("--size wants WxH"));
        picture = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (picture.isEmpty() || picture.width() > 8192 || picture.height() > 8192)
        return fail(1, QStringLiteral("%1 has no size the player can show; give --size").arg(files.at(0)));

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return fail(2, QStringLiteral("no OpenGL context"));
    QOpenGLFramebufferObject fbo(picture);
    if (!fbo.bind()) return fail(2, QStringLiteral("no framebuffer of %1x%2").arg(picture.width()).arg(picture.height()));

    SwfPlayerBase* player = CreateSwfPlayer();
    if (!player) return fail(2, QStringLiteral("the page player library made no player"));
    const QByteArray pagePath = files.at(0).toUtf8();
    const QByteArray configPath = files.size() > 1 ? files.at(1).toUtf8() : QByteArray();
    if (!(player->OpenFile(pagePath.constData(), configPath.isEmpty() ? nullptr : configPath.constData(), 1) & 1))
        return fail(1, QStringLiteral("the player refused the page (its reason is above)"));
    player->GotoAnimation(stepNumber, 0);
    player->SetViewPort(0, 0, float(picture.width()), float(picture.height()));
    player->SetBkColor(255, 255, 255);
    player->Draw(nullptr);
    std::fprintf(stderr, "pageplayer_view: step %d of %d\n", std::clamp(stepNumber, 0, player->GetFrameCount()),
                 player->GetFrameCount());
    if (!fbo.toImage().save(parser.value(grab), "png"))
        return fail(2, QStringLiteral("cannot write %1").arg(parser.value(grab)));
    return 0;
}
