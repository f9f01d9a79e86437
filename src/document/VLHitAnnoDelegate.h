#pragma once
// The hit test a page asks of the annotation drawing view before its own:
// the view knows the stroked paths it drew. Main thread.

#include <QPointF>
#include <memory>

class VLAnnoBase;

class VLHitAnnoDelegate {
public:
    virtual ~VLHitAnnoDelegate() = default;
    // True when the view has decided the test for this annotation, the answer
    // written into `hit`; false leaves the test to the page.
    virtual bool hitTestAnno(const std::shared_ptr<VLAnnoBase>& anno, QPointF viewPoint, QPointF pagePoint,
                             bool& hit) = 0;
};
