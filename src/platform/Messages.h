#pragma once
// The component's own message texts, kept in one place and shown unchanged.

#include <QString>

namespace vevav::Messages {

// Shown when two sloped lines asked for their crossing are parallel.
inline const QString ParallelLines = QStringLiteral("error");
// Shown when a shape is added while the drawing has no layer.
inline const QString NoLayer = QStringLiteral("Error!There is no Layer!");

} // namespace vevav::Messages
