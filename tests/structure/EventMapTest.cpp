// The README's "How an event travels" holds: each event it follows (its
// "###" parts) runs in numbered steps from the relay to a paint, every step
// names at least one (`file`, `function`), and every named file is in the
// source tree and holds the named function. A qualified name
// (Class::function) must appear as such before its "("; a plain one as a
// word before "(" or "[" (an engine entry point, a name constant).

#include "SourceTree.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

struct Place {
    QString file;
    QString function;
};

// `number` is the one written in the README, not the position in the list, so the test can compare
// the two. `text` is the whole step on one line, its own "1. " included.
struct Step {
    int number = 0;
    QString text;
    QList<Place> places;
};

struct Flow {
    QString title;
    QList<Step> steps;
};

// The flows of the section `## How an event travels` of a README text.
QList<Flow> flowsOf(const QString& readme) {
    QList<Flow> flows;
    const QStringList lines = readme.split(u'\n');
    bool inSection = false;
    bool inStep = false;  // a step's indented lines continue it
    static const QRegularExpression stepStart(QStringLiteral("^(\\d+)\\.\\s"));
    for (const QString& line : lines) {
        // "### One" doesn't match here, as its third character is "#" and not a space. Any other
        // "## " heading ends the section.
        if (line.startsWith(QLatin1String("## "))) {
            inSection = line == QLatin1String("## How an event travels");
            continue;
        }
        if (!inSection) continue;
        if (line.startsWith(QLatin1String("### "))) {
            flows.push_back({line.mid(4).trimmed(), {}});
            // Without this reset, an indented line right under a new heading would reach
            // steps.last() while the new flow's list is still empty.
            inStep = false;
            continue;
        }
        // Text before the first "###" has no flow to belong to, and flows.last() below needs one.
        // Blank lines leave inStep as it is, so an indented paragraph after a blank line still
        // continues the step.
        if (flows.isEmpty() || line.trimmed().isEmpty()) continue;
        QList<Step>& steps = flows.last().steps;
        if (const auto m = stepStart.match(line); m.hasMatch()) {
            steps.push_back({m.captured(1).toInt(), line, {}});
            inStep = true;
        } else if (inStep && line.startsWith(QLatin1String("   "))) {
            // Joining with a space lets a pair that is broken across two lines match the patterns
            // below, which run only once the text of every step is complete.
            steps.last().text += u' ' + line.trimmed();
        } else {
            inStep = false;  // a paragraph after the steps
        }
    }
    // `place` takes a pair right after "(", `more` one that follows ";", as in (`B.h`, `kName`;
    // `B.cpp`, `B::go`), where the first finds kName and the second B::go.
    static const QRegularExpression place(QStringLiteral("\\(`([\\w./-]+\\.(?:cpp|h))`,\\s*`([\\w:~]+)`"));
    static const QRegularExpression more(QStringLiteral(";\\s*`([\\w./-]+\\.(?:cpp|h))`,\\s*`([\\w:~]+)`"));
    // Each pattern goes over the whole step in turn, so pairs after "(" are listed before those
    // after ";": (a; b) and then (c) gives a, c, b.
    for (Flow& flow : flows)
        for (Step& step : flow.steps)
            for (const QRegularExpression* pattern : {&place, &more})
                for (auto it = pattern->globalMatch(step.text); it.hasNext();) {
                    const auto m = it.next();
                    step.places.push_back({m.captured(1), m.captured(2)});
                }
    return flows;
}

// Whether the (comment-free) code holds `function` as the map names it.
bool holds(const QString& code, const QString& function) {
    // The "(" must follow the name, with at most white space between: A::run is not found in
    // "A::running(". For a plain name, the word boundary in front and the bracket behind keep
    // kChat from matching "kChatSelf[".
    const qsizetype colons = function.lastIndexOf(QLatin1String("::"));
    const QString pattern = colons >= 0
                                ? QRegularExpression::escape(function) + QStringLiteral("\\s*\\(")
                                : QStringLiteral("\\b") + QRegularExpression::escape(function) + QStringLiteral("\\s*[(\\[]");
    return QRegularExpression(pattern).match(code).hasMatch();
}

// A README that can't be opened gives an empty text, hence no flows, and the count check in the
// test below fails.
QString readme() {
    QFile file(sourceDir() + QStringLiteral("/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(EventMap, ReadsStepsPlacesAndFunctions) {
    // The pairs notAStep and X::y must not turn up: one stands before the first "###", the other
    // after the next "## ". The first step spans two lines, so its three places also test the
    // joining.
    const QString text = QStringLiteral(
        "## How an event travels\n\nIntro (`a.cpp`, `notAStep`).\n\n### One\n\n"
        "1. First (`src/a/A.cpp`, `A::run`), then\n   (`src/b/B.h`, `kName`; `src/b/B.cpp`, `B::go`).\n"
        "2. The pixel: (`src/ui/W.cpp`, `W::paintEvent`).\n\nAfter the steps.\n\n### Two\n\n"
        "1. Only text.\n\n## Next\n\n1. Not in the section (`x.cpp`, `X::y`).\n");
    const QList<Flow> flows = flowsOf(text);
    ASSERT_EQ(flows.size(), 2);
    EXPECT_EQ(flows[0].title, QStringLiteral("One"));
    ASSERT_EQ(flows[0].steps.size(), 2);
    ASSERT_EQ(flows[0].steps[0].places.size(), 3);
    EXPECT_EQ(flows[0].steps[0].places[1].file, QStringLiteral("src/b/B.h"));
    EXPECT_EQ(flows[0].steps[0].places[1].function, QStringLiteral("kName"));
    EXPECT_EQ(flows[0].steps[0].places[2].function, QStringLiteral("B::go"));
    EXPECT_EQ(flows[0].steps[1].places[0].function, QStringLiteral("W::paintEvent"));
    ASSERT_EQ(flows[1].steps.size(), 1);
    EXPECT_TRUE(flows[1].steps[0].places.isEmpty());

    const struct {
        const char* code;
        const char* function;
        bool held;
    } cases[] = {
        {"void A::run(int x) {", "A::run", true},
        {"QWidget* A::rowFor(Table*, qint64 row) {", "A::rowFor", true},
        {"void B::run() {", "A::run", false},
        {"void A::running() {", "A::run", false},
        {"    a->run();", "A::run", false},
        {"void VlHeartBeat() {", "VlHeartBeat", true},
        {"inline constexpr char kChat[] = \"chat\";", "kChat", true},
        {"inline constexpr char kChatSelf[] = \"chat.self\";", "kChat", false},
        {"// A::run(", "A::run", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds(blankComments(QString::fromLatin1(c.code)), QString::fromLatin1(c.function)), c.held)
            << c.code << " / " << c.function;
}

TEST(EventMap, EveryStepNamesAFileThatHoldsItsFunctionDownToAPaint) {
    const QList<Flow> flows = flowsOf(readme());
    // Stops here because the loop below would pass without checking anything if the list were
    // empty.
    ASSERT_GE(flows.size(), 2) << "the README's \"How an event travels\" follows fewer than two events";
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.title.toStdString());
        // This also guarantees that steps.last() further down has an element to return.
        ASSERT_GE(flow.steps.size(), 4) << "too few steps";
        for (int i = 0; i < flow.steps.size(); ++i) {
            const Step& step = flow.steps[i];
            EXPECT_EQ(step.number, i + 1) << "steps out of order: " << step.text.toStdString();
            EXPECT_FALSE(step.places.isEmpty()) << "step " << i + 1 << " names no (`file`, `function`)";
            for (const Place& place : step.places) {
                // An empty text counts as a file that isn't there. The isEmpty() in the second
                // check then keeps one wrong path from being reported twice.
                const QString code = blankComments(readText(place.file));
                EXPECT_FALSE(code.isEmpty()) << "step " << i + 1 << ": " << place.file.toStdString() << " is not in the tree";
                EXPECT_TRUE(code.isEmpty() || holds(code, place.function))
                    << "step " << i + 1 << ": " << place.file.toStdString() << " holds no " << place.function.toStdString();
            }
        }
        const Step& last = flow.steps.last();
        bool paints = false;
        // One place of the last step is enough, and case doesn't matter: paintEvent and onPaint
        // both count.
        for (const Place& place : last.places) paints |= place.function.contains(QLatin1String("paint"), Qt::CaseInsensitive);
        EXPECT_TRUE(paints) << "the last step names no paint: " << last.text.toStdString();
    }
}
