// Every singleton of src/ (a class with a static `sharedInstance()`) enters
// its reset in the one reset for tests (platform/TestReset.h) when it is
// first made, so nk::resetAllForTests() puts the whole program back in its
// first state and no test resets a central object by hand. The reset is
// looked for in the header that declares the singleton and in the source
// files beside it that share its name (QNFoo.cpp, QNFooParts.cpp).

#include "SourceTree.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

// Whether the (comment-free) text declares a static sharedInstance().
bool declaresSingleton(const QString& code) {
    static const QRegularExpression declaration(
        QStringLiteral("\\bstatic\\s+(?:[\\w:<>]+\\s+)*[\\w:<>]+\\s*[*&]\\s*sharedInstance\\s*\\(\\s*\\)"));
    return declaration.match(code).hasMatch();
}

// Whether the (comment-free) text enters a reset.
bool registersReset(const QString& code) {
    static const QRegularExpression call(QStringLiteral("\\baddTestReset\\s*\\("));
    return call.match(code).hasMatch();
}

// The header and the sources beside it that share its name.
QStringList filesOf(const QString& header, const QStringList& all) {
    const QFileInfo info(header);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    QStringList out{header};
    for (const QString& file : all)
        if (file.startsWith(stem) && file.endsWith(QLatin1String(".cpp")) && QFileInfo(file).path() == info.path())
            out << file;
    return out;
}

}  // namespace

TEST(SingletonReset, ReadsDeclarationsAndResets) {
    const struct {
        const char* code;
        bool singleton;
        bool reset;
    } cases[] = {
        {"    static QNFoo* sharedInstance();", true, false},
        {"    static QNFoo& sharedInstance();", true, false},
        {"    static VLDocManager* sharedInstance() { return shareDocumentManager(); }", true, false},
        {"    static const Table& sharedInstance ( );", true, false},
        {"    QNMeetingCenter::sharedInstance()->leave();", false, false},
        {"    QNFoo* QNFoo::sharedInstance() {\n    static QNFoo foo;\n    return &foo;\n}", false, false},
        {"    // static QNFoo* sharedInstance();", false, false},
        {"    static const bool r = (nk::addTestReset(\"QNFoo\", nk::TestResetKind::Singleton, [] {}), true);", false, true},
        {"    // the reset is entered with nk::addTestReset(...)", false, false},
    };
    for (const auto& c : cases) {
        const QString code = blankComments(QString::fromLatin1(c.code));
        EXPECT_EQ(declaresSingleton(code), c.singleton) << c.code;
        EXPECT_EQ(registersReset(code), c.reset) << c.code;
    }
}

TEST(SingletonReset, EverySingletonEntersItsReset) {
    const QStringList all = cppFiles(QStringLiteral("src"));
    ASSERT_GT(all.size(), 500) << "the sources were not found";
    int singletons = 0;
    for (const QString& header : all) {
        if (!header.endsWith(QLatin1String(".h"))) continue;
        if (!declaresSingleton(blankComments(readText(header)))) continue;
        ++singletons;
        bool registered = false;
        for (const QString& file : filesOf(header, all)) registered |= registersReset(blankComments(readText(file)));
        EXPECT_TRUE(registered) << header.toStdString()
                                << " declares a singleton that enters no reset (nk::addTestReset where it is made)";
    }
    EXPECT_GE(singletons, 25) << "the singletons were not found";
}
