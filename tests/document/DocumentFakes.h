#pragma once
// Recording stand-ins for what the document manager calls above it: the
// document view, the page player (under the shared player manager), the title bar and the state center's
// pending names and defaults. Each installs itself while alive.

#include "document/DocumentCenterCalls.h"
#include "document/DocumentViewCalls.h"
#include "document/MultiTitleCalls.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/UserDefaults.h"

#include "SwfView/SwfPlayer.h"

#include <QStringList>

class RecordingView final : public DocumentViewCalls {
public:
    QStringList calls;
    bool warning = false;

    // A null page is accepted and logged: null with reset gives "drawPage(none, reset)", page 3
    // without it "drawPage(3)".
    void drawPage(const std::shared_ptr<VLDocPage>& page, bool reset) override {
        calls << QStringLiteral("drawPage(%1%2)")
                     .arg(page ? QString::number(page->pageID()) : QStringLiteral("none"))
                     .arg(reset ? QStringLiteral(", reset") : QString());
    }
    // Both pointers are dereferenced, so unlike drawPage this needs a page.
    void drawAnno(const std::shared_ptr<VLAnnoBase>& anno, const std::shared_ptr<VLDocPage>& page) override {
        calls << QStringLiteral("drawAnno(%1 on %2)").arg(anno->annoID()).arg(page->pageID());
    }
    void goToAnimationStep(int32_t step) override { calls << QStringLiteral("goToAnimationStep(%1)").arg(step); }
    void clearLastPageAndAnno() override { calls << QStringLiteral("clearLastPageAndAnno"); }
    bool memoryWarning() const override { return warning; }
    // The value is stored as well as logged, so a later memoryWarning() reads it back. The read
    // itself leaves no trace in the list.
    void setMemoryWarning(bool value) override {
        warning = value;
        calls << QStringLiteral("setMemoryWarning(%1)").arg(value);
    }
};

// The page player under the shared SwfPlayerManager: it answers the next
// animation step and counts how often it was asked.
class FakePlayer final : public SwfPlayerBase {
public:
    int32_t next = -1;
    int asked = 0;
    FakePlayer() { SwfPlayerManager::resetSharedInstanceForTesting(this); }
    ~FakePlayer() { SwfPlayerManager::resetSharedInstanceForTesting(nullptr); }
    int nextAnimation() override {
        ++asked;
        return next;
    }
    void setSwfPlayerSink(SwfPlayerSink*) override {}
    int isFileOpened() override { return 0; }
    int OpenFile(const unsigned char*, int, const unsigned char*, int, int) override { return 0; }
    int OpenFile(const char*, const char*, int) override { return 0; }
    void CloseFile() override {}
    int ReOpenFile() override { return 0; }
    void Draw(void*) override {}
    void SetViewPort(float, float, float, float) override {}
    void SetBkColor(int, int, int) override {}
    int GetFrameCount() override { return 0; }
    int IsBitmapFontEnable() override { return 0; }
    void EnableBitmapFont(int) override {}
    void callOnTimer() override {}
    void GotoAnimation(int, int) override {}
    int getVersion() override { return 0; }
};

class FakeTitle final : public MultiTitleCalls {
public:
    // Not owned: the list must outlive this object.
    QStringList* log;
    explicit FakeTitle(QStringList* into) : log(into) { install(this); }
    ~FakeTitle() override { install(nullptr); }
    // Reads the saved page scale at the moment of the call, so the log shows whether the setting
    // was written before the reset.
    void docSelectorCellResetScaleToPageOfDocStep() override {
        *log << QStringLiteral("resetScale(page scale %1)").arg(nk::UserDefaults::standard().stringForKey(
                    QStringLiteral("save.doc.pageScale.value")));
    }
};

class FakeDocumentCenter final : public DocumentCenterCalls {
public:
    QStringList pending;
    FakeDocumentCenter() { install(this); }
    ~FakeDocumentCenter() override { install(nullptr); }
    QStringList deleteDocumentNames() override { return pending; }
    // Drops every equal entry, so a name queued twice is gone after one call.
    void removeDeleteDocumentName(const QString& name) override { pending.removeAll(name); }
};
