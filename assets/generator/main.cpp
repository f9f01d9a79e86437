// nk_assetgen: draws the program's images at build time.
//   nk_assetgen <output folder>
// Writes <output folder>/emotion/..., <output folder>/document/... and
// <output folder>/images/... Every image is drawn by our own code.
//   nk_assetgen --guide <guide.md> <output folder>
// Writes the user guide, <output folder>/index.html.
#include "AnnotationAssets.h"
#include "ControlAssets.h"
#include "EmotionAssets.h"
#include "GuideAssets.h"
#include "MultiViewAssets.h"
#include "PageAssets.h"
#include "ParticipantAssets.h"
#include "ShareAssets.h"
#include "ToolbarAssets.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Drawing needs no display; the offscreen platform keeps the build headless.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--guide")) return GuideAssets::write(args.at(2), args.at(3)) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: nk_assetgen <output folder> | --guide <guide.md> <output folder>\n");
        return 2;
    }
    const QString out = args.at(1);
    const bool emotion = EmotionAssets::write(out + QStringLiteral("/emotion"));
    const bool document = PageAssets::write(out + QStringLiteral("/document"));
    const bool images = ControlAssets::write(out + QStringLiteral("/images"));
    const bool annotation = AnnotationAssets::write(out + QStringLiteral("/images"));
    const bool toolbar = ToolbarAssets::write(out + QStringLiteral("/images"));
    const bool participants = ParticipantAssets::write(out + QStringLiteral("/images"));
    const bool multiview = MultiViewAssets::write(out + QStringLiteral("/images"));
    const bool share = ShareAssets::write(out + QStringLiteral("/images"));
    return emotion && document && images && annotation && toolbar && participants && multiview && share ? 0 : 1;
}
