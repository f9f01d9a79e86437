#pragma once
// Tests for NaN and infinite geometry: a rectangle with such a value must
// never reach the toolkit (converting it to integer pixels is undefined).
// Stateless, allocation-free; any thread.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QNCheckFloat {
public:
    static bool isNan(double v);
    // NOTE: answers true when v is NOT finite (NaN or +/-infinity), the
    // opposite of what the name says. errorFloat and every caller rely on
    // this sense, so the name stays.
    static bool isFinite(double v);
    // isNan or isFinite, in that order.
    static bool errorFloat(double v);
    static bool errorPoint(const QPointF& p);
    static bool errorSize(const QSizeF& s);
    // Tests the minimum x, minimum y, maximum x and maximum y of the
    // rectangle normalised to a non-negative size (a negative width moves
    // the origin by the width), so an origin plus size that overflows to
    // infinity fails too.
    static bool errorRect(const QRectF& r);
};
