#include "GuideAssets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

QString GuideAssets::userSections(const QString& readme) {
    static const QRegularExpression contributors(QStringLiteral("^## For contributors\\s*$"),
                                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = contributors.match(readme);
    return match.hasMatch() ? readme.left(match.capturedStart()) : readme;
}

bool GuideAssets::write(const QString& readmePath, const QString& folder) {
    QFile in(readmePath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nk_assetgen: cannot read %s\n", qPrintable(readmePath));
        return false;
    }
    QTextDocument guide;
    guide.setMarkdown(userSections(QString::fromUtf8(in.readAll())));
    guide.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("netkorvel 帮助"));
    if (!QDir().mkpath(folder)) return false;
    QFile out(folder + QStringLiteral("/index.html"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return out.write(guide.toHtml().toUtf8()) >= 0;
}
