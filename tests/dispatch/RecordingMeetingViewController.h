#pragma once
// A main view controller that writes every routing call into a journal and
// keeps the frames it is handed, put in the main window's place for a test
// and replaced by a plain one afterwards.

#include "Journal.h"
#include "StandInMeetingWindow.h"

#include <QImage>
#include <memory>
#include <vector>

class RecordingMeetingViewController : public MeetingViewControllerCalls {
public:
    explicit RecordingMeetingViewController(Journal* journal) : m_journal(journal) {}

    // Puts a recorder in the main window's place and answers it.
    static RecordingMeetingViewController* install(Journal* journal) {
        auto recorder = std::make_unique<RecordingMeetingViewController>(journal);
        // The raw pointer is taken before the move empties the unique_ptr; it is good only until
        // another controller is put in the window's place.
        RecordingMeetingViewController* raw = recorder.get();
        StandInMeetingWindow::shared()->setViewController(std::move(recorder));
        return raw;
    }
    static void uninstall() {
        StandInMeetingWindow::shared()->setViewController(nullptr);
    }

    void didRenderVideo(qint64 id, const std::shared_ptr<VLVideoFrame>& f) override {
        add("didRenderVideo", id);
        // Holding the shared pointer keeps the frame alive for the test after the caller has
        // released its own.
        yuv.push_back(f);
    }
    void didRenderVideoRGB(qint64 id, const std::shared_ptr<VLVideoFrameRGB>& f) override {
        add("didRenderVideoRGB", id);
        rgb.push_back(f);
    }
    void didRenderLodVideo(qint64 id, const std::shared_ptr<VLVideoFrame>& f) override {
        add("didRenderLodVideo", id);
        yuv.push_back(f);
    }
    void didRenderLodVideoRGB(qint64 id, const std::shared_ptr<VLVideoFrameRGB>& f) override {
        add("didRenderLodVideoRGB", id);
        rgb.push_back(f);
    }
    void didUserJoinVideo(qint64 id) override { add("didUserJoinVideo", id); }
    void didUserQuitVideo(qint64 id) override { add("didUserQuitVideo", id); }
    void didUserJoinLodVideo(qint64 id) override { add("didUserJoinLodVideo", id); }
    void didUserQuitLodVideo(qint64 id) override { add("didUserQuitLodVideo", id); }
    void resetDocumentViewStateByVideoJoin(qint64 id) override { add("resetDocumentViewStateByVideoJoin", id); }
    void resetVideoItemPlayMode() override { m_journal->add("view.resetVideoItemPlayMode()"); }
    void didSetVideo(qint64 id, bool active) override {
        // The flag is written as a number, so switching on video for user 7 reads
        // view.didSetVideo(7, 1).
        m_journal->add(QStringLiteral("view.didSetVideo(%1, %2)").arg(id).arg(active));
    }
    void didActivateDesktopShare(qint64 id) override { add("didActivateDesktopShare", id); }
    void didInactivateDesktopShare(qint64 id) override { add("didInactivateDesktopShare", id); }
    // The three overloads share one name, so each adds a suffix to its journal entry to show which
    // form the share arrived in.
    void didRenderDesktopShare(qint64 id, const QImage& image) override {
        add("didRenderDesktopShareImage", id);
        images.push_back(image);
    }
    void didRenderDesktopShare(qint64 id, const std::shared_ptr<VLVideoFrame>& f) override {
        add("didRenderDesktopShareYUV", id);
        yuv.push_back(f);
    }
    void didRenderDesktopShare(qint64 id, const std::shared_ptr<VLVideoFrameRGB>& f) override {
        add("didRenderDesktopShareRGB", id);
        rgb.push_back(f);
    }

    // These grow for the recorder's whole life, so the newest picture is at the back.
    std::vector<std::shared_ptr<VLVideoFrame>> yuv;
    std::vector<std::shared_ptr<VLVideoFrameRGB>> rgb;
    std::vector<QImage> images;

private:
    // Gives the common entry form: didUserJoinVideo for user 7 becomes view.didUserJoinVideo(7).
    void add(const char* name, qint64 id) { m_journal->add(QStringLiteral("view.%1(%2)").arg(name).arg(id)); }
    Journal* m_journal;
};
