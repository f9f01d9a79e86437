#pragma once
// What the document manager asks of the document view (MyDocumentView): show
// a page, draw one annotation, move to an animation step, show nothing, and
// the view's memory-warning state. The view installs itself with
// VLDocManager::setDocumentView and uninstalls (null) before it is destroyed.
// Main thread.

#include <cstdint>
#include <memory>

class VLAnnoBase;
class VLDocPage;

class DocumentViewCalls {
public:
    // No page shows none; with `reset` the annotation layer redraws all of the
    // page's annotations.
    virtual void drawPage(const std::shared_ptr<VLDocPage>& page, bool reset) = 0;
    void drawPage(const std::shared_ptr<VLDocPage>& page) { drawPage(page, false); }
    virtual void drawAnno(const std::shared_ptr<VLAnnoBase>& anno, const std::shared_ptr<VLDocPage>& page) = 0;
    virtual void goToAnimationStep(int32_t step) = 0;
    virtual void clearLastPageAndAnno() = 0;
    virtual bool memoryWarning() const = 0;
    virtual void setMemoryWarning(bool warning) = 0;

protected:
    ~DocumentViewCalls() = default;
};
