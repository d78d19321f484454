#pragma once

#include <QtGlobal>

class ExportProgressProtocol;

/// How every exporter drives its progress window: it opens with the contact count as its
/// maximum, and at every CheckInterval-th contact the count done is reported and Cancel is
/// looked at, so a large export stays cancellable without a cross-thread call per contact.
namespace ExportProgressDriver {

inline constexpr int CheckInterval = 30;

/// Shows the window with \a contactCount as its maximum and nothing done yet.
void start(ExportProgressProtocol& progress, qsizetype contactCount);

/// At every CheckInterval-th index (0 included) reports \a index as the count done and returns
/// true when the user has cancelled; at any other index it does nothing and returns false.
bool canceledAt(ExportProgressProtocol& progress, qsizetype index);

} // namespace ExportProgressDriver
