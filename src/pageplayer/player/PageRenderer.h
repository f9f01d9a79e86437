#pragma once
// Draws a page image and the covers of its unreached animation steps into
// the OpenGL context current at the call (compatibility profile, GL 1.1
// calls only). Each context gets its own texture, made again when the page
// changes; a context's entry goes with the context.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRectF>

class QOpenGLContext;

namespace nk::swfview {

class PageRenderer {
public:
    struct Frame {
        const QImage* image = nullptr;  // null: no page, only the background
        quint64 generation = 0;         // changes whenever the image does
        const QList<QRect>* steps = nullptr;
        double position = 0;            // the step shown; fractions while animating
        QRectF viewport;                // empty: the context's current viewport
        QColor background = Qt::white;
    };

    PageRenderer();
    ~PageRenderer();

    // False when no context is current.
    bool draw(const Frame& frame);

private:
    struct Texture {
        unsigned id = 0;
        quint64 generation = 0;
        QSize size;
    };
    void forget(QOpenGLContext* context);

    QObject m_guard;  // context connections live as long as the renderer
    QHash<QOpenGLContext*, Texture> m_textures;
};

}  // namespace nk::swfview
