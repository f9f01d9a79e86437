#include "GuideAssets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

QString GuideAssets::userSections(const QString& readme) {
    // The section for people who use the program, up to the next section of
    // its level: building, the service's rules and the code stay out.
    static const QRegularExpression heading(QStringLiteral("^## (.*)$"), QRegularExpression::MultilineOption);
    qsizetype from = -1;
    QRegularExpressionMatchIterator headings = heading.globalMatch(readme);
    while (headings.hasNext()) {
        const QRegularExpressionMatch match = headings.next();
        if (from >= 0) return readme.mid(from, match.capturedStart() - from);
        if (match.captured(1).trimmed() == QLatin1String("Using netkorvel")) from = match.capturedStart();
    }
    return from >= 0 ? readme.mid(from) : QString();
}

bool GuideAssets::write(const QString& readmePath, const QString& folder) {
    QFile in(readmePath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nk_assetgen: cannot read %s\n", qPrintable(readmePath));
        return false;
    }
    const QString sections = userSections(QString::fromUtf8(in.readAll()));
    if (sections.isEmpty()) {
        std::fprintf(stderr, "nk_assetgen: %s has no section \"Using netkorvel\"\n", qPrintable(readmePath));
        return false;
    }
    QTextDocument guide;
    guide.setMarkdown(sections);
    guide.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("netkorvel 帮助"));
    if (!QDir().mkpath(folder)) return false;
    QFile out(folder + QStringLiteral("/index.html"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return out.write(guide.toHtml().toUtf8()) >= 0;
}
