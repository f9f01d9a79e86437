#pragma once
// The document delegate of QNMeetingManager. Its operations follow the shape of
// VLBroadcastDelegate: optional, empty by default, named after the keywords
// of their event text. The family's handlers bring them.

#include "bridge/VLWeakTarget.h"

class VLBroadcastDocumentDelegate : public VLWeakTarget {};
