// The user guide that 帮助 opens (assets/guide/guide.md, in Chinese, the
// interface's language) and the README's sections for people who use the
// client ("## Using netkorvel", in English) say the same: the same sections
// in the same order, and in each section the same interface texts, each
// named as often and in the same order, and the same figures, so that a
// change to one of the two alone fails here (a text put for another, named
// once more or once less, or moved past another).
//
// The README writes the interface's texts as they stand, among its English;
// the guide quotes each of them in “”, and what it writes outside those
// quotes is its own prose. An interface text is a run of Chinese characters
// and Chinese punctuation, or such runs joined by "," inside "(" and ")" as
// a row label shows them ("(主持人,我)"). A figure is a number in digits.

#include "SourceTree.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using namespace nk::structure;

namespace {

struct Section {
    QString heading;  // empty for what stands before the first "###"
    QString body;
};

// The README's section for users with its subsections, up to the next
// section of its level; empty without it.
QString userSections(const QString& readme) {
    static const QRegularExpression heading(QStringLiteral("^## (.*)$"), QRegularExpression::MultilineOption);
    qsizetype from = -1;
    for (auto it = heading.globalMatch(readme); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (from >= 0) return readme.mid(from, match.capturedStart() - from);
        if (match.captured(1).trimmed() == QLatin1String("Using netkorvel")) from = match.capturedEnd();
    }
    return from >= 0 ? readme.mid(from) : QString();
}

// The text split at its "###" headings; "##" lines are titles, not text.
QList<Section> sectionsOf(const QString& markdown) {
    QList<Section> sections{Section{}};
    for (const QString& line : markdown.split(u'\n')) {
        if (line.startsWith(QLatin1String("### "))) {
            sections.push_back({line.mid(4).trimmed(), {}});
        } else if (!line.startsWith(QLatin1String("## "))) {
            sections.last().body += line + u'\n';
        }
    }
    return sections;
}

// Every interface text of `text`, in order, each occurrence.
QStringList interfaceTexts(const QString& text) {
    static const QString han = QStringLiteral("[\\x{4e00}-\\x{9fff}\\x{3000}-\\x{303f}\\x{ff00}-\\x{ffef}]+");
    static const QRegularExpression run(QStringLiteral("\\(%1(?:,%1)*\\)|%1").arg(han));
    QStringList texts;
    for (auto it = run.globalMatch(text); it.hasNext();) texts << it.next().captured(0);
    return texts;
}

// The guide's interface texts: those of its quotes, in order.
QStringList quotedTexts(const QString& text) {
    static const QRegularExpression quote(QStringLiteral("“([^”]*)”"));
    QStringList texts;
    for (auto it = quote.globalMatch(text); it.hasNext();) texts << interfaceTexts(it.next().captured(1));
    return texts;
}

QSet<QString> figures(const QString& text) {
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
    QSet<QString> found;
    for (auto it = number.globalMatch(text); it.hasNext();) found.insert(it.next().captured(0));
    return found;
}

std::string listed(const QSet<QString>& set) {
    QStringList sorted(set.begin(), set.end());
    sorted.sort();
    return sorted.join(QStringLiteral(" | ")).toStdString();
}

// The two halves of each difference, for the failure message.
std::string difference(const QSet<QString>& readme, const QSet<QString>& guide) {
    return "README only: [" + listed(QSet<QString>(readme).subtract(guide)) + "], guide only: [" +
           listed(QSet<QString>(guide).subtract(readme)) + "]";
}

// Where two sequences of texts part, for the failure message: the
// occurrence at which they first differ, with the texts before it and what
// each names from there on.
std::string parting(const QStringList& readme, const QStringList& guide) {
    qsizetype at = 0;
    while (at < readme.size() && at < guide.size() && readme[at] == guide[at]) ++at;
    const auto from = [at](const QStringList& texts) {
        return texts.mid(at, 4).join(QStringLiteral(" | ")).toStdString() + (texts.size() > at + 4 ? " | ..." : "");
    };
    return "alike up to occurrence " + std::to_string(at + 1) + " (after [" +
           readme.mid(std::max<qsizetype>(0, at - 3), std::min<qsizetype>(at, 3)).join(QStringLiteral(" | ")).toStdString() +
           "]), then README: [" + from(readme) + "], guide: [" + from(guide) + "]";
}

// The sections both must have, in this order: the README's heading and the
// guide's.
const std::pair<const char*, const char*> kSections[] = {
    {"", ""},
    {"Joining a meeting", "加入会议"},
    {"The meeting window", "会议窗口"},
    {"Chat", "聊天"},
    {"Documents, whiteboards and films", "文档、白板和影片"},
    {"The host's controls", "主持人的操作"},
    {"Leaving", "离开会议"},
};

}  // namespace

TEST(Guide, ReadsSectionsTextsAndFigures) {
    const auto set = [](std::initializer_list<const char*> texts) {
        QSet<QString> out;
        for (const char* text : texts) out.insert(QString::fromUtf8(text));
        return listed(out);
    };
    const auto sequence = [](std::initializer_list<const char*> texts) {
        QStringList out;
        for (const char* text : texts) out << QString::fromUtf8(text);
        return out;
    };
    const QString readme = QStringLiteral(
        "# p\n\n## Using netkorvel\n\n帮助 (in 更多) opens it.\n\n### One\n\nA row reads (主持人,我) or (我), "
        "not (in 更多); \"确认结束会议（会影响其他参会者）\" and 点击选择将要打开的文件... after 2.6 s, "
        "`654321`; 更多 again.\n\n### Two\n\n512 characters.\n\n## First run\n\n### Not a user's\n\n设置 1,516\n");
    const QList<Section> sections = sectionsOf(userSections(readme));
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].heading, QString());
    EXPECT_EQ(sections[1].heading, QStringLiteral("One"));
    EXPECT_EQ(sections[2].heading, QStringLiteral("Two"));
    EXPECT_EQ(interfaceTexts(sections[0].body), sequence({"帮助", "更多"}));
    // Each occurrence, in the order written.
    EXPECT_EQ(interfaceTexts(sections[1].body), sequence({"(主持人,我)", "(我)", "更多", "确认结束会议（会影响其他参会者）",
                                                          "点击选择将要打开的文件", "更多"}));
    EXPECT_EQ(listed(figures(sections[1].body)), set({"2.6", "654321"}));
    EXPECT_EQ(listed(figures(sections[2].body)), set({"512"}));
    EXPECT_FALSE(sections[2].body.contains(QStringLiteral("设置"))) << "a later section of the README is taken";

    // The guide's own prose is not an interface text; its quotes are, in
    // their order, a quote of two texts giving both.
    const QList<Section> guide = sectionsOf(QStringLiteral(
        "## 使用\n\n在“更多”中点“帮助”。\n\n### 一\n\n行上显示“(主持人,我)”，2.6 秒后“确定”，再“确定 (我)”。\n"));
    ASSERT_EQ(guide.size(), 2);
    EXPECT_EQ(guide[1].heading, QStringLiteral("一"));
    EXPECT_EQ(quotedTexts(guide[0].body), sequence({"更多", "帮助"}));
    EXPECT_EQ(quotedTexts(guide[1].body), sequence({"(主持人,我)", "确定", "确定", "(我)"}));
    EXPECT_EQ(listed(figures(guide[1].body)), set({"2.6"}));

    // Two sections alike but for one text put for another, or one order.
    EXPECT_EQ(parting(sequence({"设为主讲人", "取消主讲人", "请出"}), sequence({"设为主讲人", "设为主讲人", "请出"})),
              "alike up to occurrence 2 (after [设为主讲人]), then README: [取消主讲人 | 请出], guide: [设为主讲人 | 请出]");
}

TEST(Guide, SaysWhatTheReadmesUserSectionsSay) {
    const QList<Section> readme = sectionsOf(userSections(readText(QStringLiteral("README.md"))));
    const QList<Section> guide = sectionsOf(readText(QStringLiteral("assets/guide/guide.md")));
    QStringList readmeHeadings, guideHeadings, expectedReadme, expectedGuide;
    for (const Section& s : readme) readmeHeadings << s.heading;
    for (const Section& s : guide) guideHeadings << s.heading;
    for (const auto& [english, chinese] : kSections) {
        expectedReadme << QString::fromUtf8(english);
        expectedGuide << QString::fromUtf8(chinese);
    }
    ASSERT_EQ(readmeHeadings, expectedReadme) << "the README's sections for users: "
                                              << readmeHeadings.join(QStringLiteral(" / ")).toStdString();
    ASSERT_EQ(guideHeadings, expectedGuide) << "the guide's sections: "
                                            << guideHeadings.join(QStringLiteral(" / ")).toStdString();
    for (int i = 0; i < readme.size(); ++i) {
        SCOPED_TRACE((readme[i].heading.isEmpty() ? QStringLiteral("(the opening)") : readme[i].heading).toStdString());
        const QStringList english = interfaceTexts(readme[i].body);
        const QStringList chinese = quotedTexts(guide[i].body);
        EXPECT_FALSE(english.isEmpty()) << "a section that names nothing of the interface";
        EXPECT_TRUE(english == chinese) << "interface texts differ: " << parting(english, chinese);
        const QSet<QString> readmeFigures = figures(readme[i].body);
        const QSet<QString> guideFigures = figures(guide[i].body);
        EXPECT_EQ(readmeFigures, guideFigures) << "figures differ: " << difference(readmeFigures, guideFigures);
    }
}
