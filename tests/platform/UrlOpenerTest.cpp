// Opening an address through the desktop's opener: what its end says, for
// an opener that takes the address, one without a handler, one that stays
// as the handler, and none on PATH.
#include "FakeOpener.h"
#include "TestSupport.h"
#include "platform/UrlOpener.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using nk::test::FakeOpener;

// The two flags are separate because an opener can run and still fail: NoMethod sees the address,
// yet the answer is false.
struct Case {
    const char* name;  // the case's name in the test's name
    const char* what;
    FakeOpener::Kind opener;
    const char* url;
    bool opened;
    bool ran;  // the opener saw the address
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class UrlOpenerCases : public ::testing::TestWithParam<Case> {};

// Each case must give exactly one answer, whether it comes from the opener's end, from the grace
// time running out, or from a refusal before any opener starts.
TEST_P(UrlOpenerCases, AnswersWhatTheOpenerSaid) {
    const Case c = GetParam();
    FakeOpener opener(c.opener);
    QObject caller;
    // Empty until the callback runs, which keeps "no answer yet" apart from an answer of false.
    std::optional<bool> answer;
    int answers = 0;
    nk::workspace::openUrl(QUrl(QString::fromUtf8(c.url)), &caller, [&](bool opened) {
        answer = opened;
        ++answers;
    }, 500);
    ASSERT_TRUE(nk::test::waitFor([&] { return answer.has_value(); }, 15000)) << c.what;
    EXPECT_EQ(*answer, c.opened) << c.what;
    // Once only: the opener's end after the grace says nothing more.
    nk::test::waitFor([] { return false; }, 800);
    EXPECT_EQ(answers, 1) << c.what;
    if (c.ran) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(opener.opened(), QStringList{url.isLocalFile() ? url.toLocalFile() : url.toString()}) << c.what;
    } else {
        // With an opener that would take anything, an empty record shows that the address was
        // turned down before the opener was started.
        EXPECT_TRUE(opener.opened().isEmpty()) << c.what;
    }
}

// HandlerStays outlives the 500 ms grace and counts as opened. The first field becomes part of the
// test's name, so it may hold only letters and digits and must be unique in the list.
INSTANTIATE_TEST_SUITE_P(
    Openers, UrlOpenerCases,
    ::testing::Values(Case{"Taken", "a handler takes it", FakeOpener::Kind::Takes, "file:///tmp/guide/index.html", true, true},
                      Case{"WebAddress", "a web address", FakeOpener::Kind::Takes, "https://example.invalid/g.pdf", true, true},
                      Case{"NoMethod", "no method available", FakeOpener::Kind::NoMethod, "file:///tmp/guide/index.html", false, true},
                      Case{"HandlerStays", "the handler stays in the opener", FakeOpener::Kind::Lingers, "https://example.invalid/", true, true},
                      Case{"NoOpener", "no opener on PATH", FakeOpener::Kind::None, "file:///tmp/guide/index.html", false, false},
                      Case{"NoValidAddress", "an address that is none", FakeOpener::Kind::Takes, "http://[::1", false, false},
                      Case{"OtherScheme", "another scheme", FakeOpener::Kind::Takes, "javascript:alert(1)", false, false},
                      Case{"NoAddress", "no address", FakeOpener::Kind::Takes, "", false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(UrlOpener, SaysNothingToACallerThatWentFirst) {
    FakeOpener opener(FakeOpener::Kind::NoMethod);
    bool called = false;
    {
        // The caller is destroyed at the end of this block, straight after the request, while the
        // callback's target "called" lives on to record a late answer.
        auto caller = std::make_unique<QObject>();
        nk::workspace::openUrl(QUrl(QStringLiteral("https://example.invalid/")), caller.get(),
                               [&](bool) { called = true; }, 500);
    }
    // Without this the test would also pass if the opener had never been started.
    ASSERT_TRUE(nk::test::waitFor([&] { return !opener.opened().isEmpty(); }, 15000)) << "the opener ran";
    // A condition that never holds makes this a pause, longer than the 500 ms grace, so both the
    // opener's end and the grace have had their chance to answer.
    nk::test::waitFor([] { return false; }, 1000);
    EXPECT_FALSE(called);
}

}  // namespace
