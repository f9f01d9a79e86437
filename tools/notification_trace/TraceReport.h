#pragma once
// Reports a parsed script event through QNMeetingManager's event handler of
// that name; a directive does nothing here.

#include "TraceScript.h"

class QNMeetingManager;

void reportTraceEvent(QNMeetingManager* manager, const TraceStep& step);
