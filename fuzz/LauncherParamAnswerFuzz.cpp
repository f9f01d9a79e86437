// The launch-parameter answer check on arbitrary bytes: the XML document,
// its Base64 parameter text and the participant name within it.

#include "launchcode/QNLauncherParamRequest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString name;
    const int result = QNLauncherParamRequest::checkResponseXMLString(text, &name);
    if (result < -1 || result > 1 || (result == 1) == name.isEmpty()) std::abort();
    return 0;
}
