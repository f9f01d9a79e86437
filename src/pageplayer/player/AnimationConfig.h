#pragma once
// A page's animation configuration: UTF-8 XML
//   <animation version="1"><step x="..." y="..." w="..." h="..."/>...</animation>
// with each step's rectangle in page pixels. Until step k (1-based) is
// reached, the k-th rectangle is covered in the background colour. Empty
// bytes mean no steps. No DTD, no entities, nothing outside the page.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace nk::swfview {

inline constexpr qsizetype kMaxConfigBytes = 64 * 1024;
inline constexpr int kMaxSteps = 256;

class AnimationConfig {
public:
    // The steps, or nullopt with the reason in *error.
    static std::optional<QList<QRect>> parse(const QByteArray& bytes, QSize page, QString* error);
};

}  // namespace nk::swfview
