#include "MyCommonView.h"

QNImageSourcePtr MyCommonView::sourceWithName(const QString& name, const QString& fileType) {
    if (name.isEmpty()) return nullptr;
    return QNImageSource::sourceWithPath(QString(), name, fileType, 0, name.contains(QLatin1String("@2x")));
}

QNImageSourcePtr MyCommonView::sourceWithName(const QString& name) {
    return sourceWithName(name, QStringLiteral("png"));
}

QNImageDataPtr MyCommonView::imageWithName(const QString& name, const QString& fileType) {
    const QNImageSourcePtr source = sourceWithName(name, fileType);
    return source ? source->imageDataWithIndex(0) : nullptr;
}

QNImageDataPtr MyCommonView::imageWithName(const QString& name) { return imageWithName(name, QStringLiteral("png")); }
