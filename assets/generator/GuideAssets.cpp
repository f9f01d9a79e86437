#include "GuideAssets.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QTextDocument>
#include <cstdio>

QString GuideAssets::page(const QString& markdown) {
    QTextDocument guide;
    // A Chinese face at a size read at a browser's distance; a browser
    // without that face takes its own.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(12);
    guide.setDefaultFont(font);
    guide.setMarkdown(markdown);
    guide.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("netkorvel 帮助"));
    QString html = guide.toHtml();
    // Han characters are shared by Chinese and Japanese: the language tells
    // the browser which glyphs to draw.
    html.replace(QStringLiteral("<html>"), QStringLiteral("<html lang=\"zh-CN\">"));
    return html;
}

bool GuideAssets::write(const QString& guidePath, const QString& folder) {
    QFile in(guidePath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nk_assetgen: cannot read %s\n", qPrintable(guidePath));
        return false;
    }
    const QString markdown = QString::fromUtf8(in.readAll());
    if (markdown.trimmed().isEmpty()) {
        std::fprintf(stderr, "nk_assetgen: the guide %s is empty\n", qPrintable(guidePath));
        return false;
    }
    if (!QDir().mkpath(folder)) return false;
    QFile out(folder + QStringLiteral("/index.html"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return out.write(page(markdown).toUtf8()) >= 0;
}
