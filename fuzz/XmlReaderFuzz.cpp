// The XML reader on arbitrary bytes, with and without namespace processing.

#include "util/QNXMLReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    (void)QNXMLReader::dictionaryForXMLData(bytes, &error);
    (void)QNXMLReader::dictionaryForXMLData(bytes, QNXMLReader::ProcessNamespaces | QNXMLReader::ReportNamespacePrefixes, &error);
    return 0;
}
