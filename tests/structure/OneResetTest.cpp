// The tests put the program back in its first state one way only: the one
// reset (nk::resetAllForTests, or a fixture on tests/support/FirstState.h).
// A test file that resets a central object by hand, a singleton's own
// resetForTests() back to its first state or a call slot uninstalled in a
// fixture's tear-down, fails here: such a reset misses what the next
// singleton or slot added, and in a SetUp it clears what the fixture's
// members installed. Handing a singleton a test's own object
// (resetForTests(backend)) is no reset, nor is a fake that leaves its slot
// when it goes or a test that runs without a slot.

#include "SourceTree.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

struct HandReset {
    int line;
};

// The end of the block whose opening brace is at `open` (one past its
// closing brace), or the text's end.
qsizetype blockEnd(const QString& code, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'{') ++depth;
        else if (code[i] == u'}' && --depth == 0) return i + 1;
    }
    return code.size();
}

// The hand resets in a (comment-free) text.
QList<HandReset> handResets(const QString& code) {
    QList<HandReset> out;
    // A singleton back in its first state: no argument, none, or the
    // in-memory backend every reset store has.
    static const QRegularExpression ownReset(QStringLiteral(
        "(?:::|\\.|->)\\s*resetForTests\\s*\\(\\s*(?:nullptr|(?:nk::)?makeMemoryCredentialBackend\\s*\\(\\s*\\))?\\s*\\)"));
    static const QRegularExpression sharedReset(QStringLiteral("\\bsharedInstance\\s*\\(\\s*\\)\\s*(?:->|\\.)\\s*reset\\s*\\("));
    for (const QRegularExpression* pattern : {&ownReset, &sharedReset})
        for (auto it = pattern->globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            out.push_back({lineAt(code, m.capturedStart())});
        }
    static const QRegularExpression tearDown(QStringLiteral("\\bvoid\\s+TearDown\\s*\\(\\s*\\)[^{;]*\\{"));
    static const QRegularExpression uninstall(QStringLiteral("\\b(?:\\w+::)*install\\s*\\(\\s*nullptr\\s*\\)"));
    for (auto it = tearDown.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        const QString body = code.mid(open, blockEnd(code, open) - open);
        for (auto u = uninstall.globalMatch(body); u.hasNext();) {
            const auto found = u.next();
            out.push_back({lineAt(code, open + found.capturedStart())});
        }
    }
    return out;
}

}  // namespace

TEST(OneReset, FindsHandResetsAndLetsTheRestBe) {
    const struct {
        const char* code;
        int resets;
    } cases[] = {
        {"    QNMeetingCenter::resetForTests();", 1},
        {"    QNMeetingDelegate::sharedInstance()->resetForTests();", 1},
        {"    nk::UserDefaults::standard().resetForTests();\n    nk::HttpClient::shared().resetForTests ( );", 2},
        {"    nk::CredentialStore::standard().resetForTests(nk::makeMemoryCredentialBackend());", 1},
        {"    CredentialStore::standard().resetForTests(nullptr);", 1},
        {"    registry()->resetForTests();", 1},
        {"    QNFoo::sharedInstance()->reset();", 1},
        {"    void TearDown() override {\n        panel.reset();\n        AnchoredBannerCalls::install(nullptr);\n    }", 1},
        {"    void TearDown() override { if (a) { b(); } MeetingDispatchCalls::install(nullptr); }", 1},
        // What is no reset: the one reset, a test's own object handed in, a
        // fake leaving its slot, a replacement, a test without a slot.
        {"    nk::resetAllForTests();", 0},
        {"    CredentialStore::standard().resetForTests(backend);", 0},
        {"    ~FakeCameras() override { CameraCaptureCalls::install(nullptr); }", 0},
        {"    void SetUp() override {\n        AnchoredBannerCalls::install(nullptr);\n        AnchoredBannerCalls::install(&banners);\n    }", 0},
        {"    LodEngineRequests::install(nullptr);  // no engine bridge at all", 0},
        {"    void TearDown() override { panel.reset(); }\n    void other() { X::install(nullptr); }", 0},
        {"    // QNMeetingCenter::resetForTests();", 0},
        {"    static void resetForTests();", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handResets(blankComments(QString::fromLatin1(c.code))).size(), c.resets) << c.code;
}

TEST(OneReset, NoTestResetsACentralObjectByHand) {
    // The tests of the slot mechanism itself install and uninstall by hand.
    const QStringList own{QStringLiteral("tests/platform/CallSlotTest.cpp")};
    const QStringList files = cppFiles(QStringLiteral("tests"));
    ASSERT_GT(files.size(), 200) << "the tests were not found";
    for (const QString& file : files) {
        if (file.startsWith(QLatin1String("tests/structure/")) || own.contains(file)) continue;
        const QString code = blankComments(readText(file));
        const QStringList lines = code.split(u'\n');
        for (const HandReset& r : handResets(code))
            ADD_FAILURE() << file.toStdString() << ":" << r.line << ": " << lines.value(r.line - 1).trimmed().toStdString()
                          << " resets a central object by hand; use nk::resetAllForTests (tests/support/FirstState.h)";
    }
}
