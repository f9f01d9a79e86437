#pragma once
// The process-wide store of the named state sheets (QNImageNameTable.h): a
// sheet is loaded once, on its first request, and kept until the process
// ends. A name outside the table, or a sheet whose file is missing, gives
// null and stores nothing. Main thread; sharedInstance from any thread.

#include "ui/QNImageSource.h"

#include <QHash>

class QNImageDataFactory {
public:
    static QNImageDataFactory* sharedInstance();

    // The key is the name alone: a later request with another folder or
    // type gets the source stored first.
    QNImageSourcePtr imageSourceWithPath(const QString& path, const QString& fileName, const QString& fileType);
    QNImageSourcePtr imageSourceWithPath(const QString& path, const QString& fileName);
    QNImageSourcePtr imageSourceWithName(const QString& name, const QString& fileType);
    QNImageSourcePtr imageSourceWithName(const QString& name);
    void removeImageSourceWithName(const QString& name);

    // Forgets every stored sheet; tests only.
    void resetForTests();

private:
    QHash<QString, QNImageSourcePtr> infos;
};

// Builds the sheet and stores it under `name` when its image loaded.
QNImageSourcePtr MyMakeRetainSource(QHash<QString, QNImageSourcePtr>& infos, const QString& path,
                                    const QString& name, const QString& type, double xStep, double yStep,
                                    bool retina);
