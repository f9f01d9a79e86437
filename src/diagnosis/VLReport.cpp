/*
 * Turns the device report into nested JSON: each section converts its own texts through leaves(),
 * and VLReport::toJson() puts the sections together under their field names.
 */
#include "VLReport.h"

#include <initializer_list>
#include <utility>

namespace {

QJsonObject leaves(std::initializer_list<std::pair<const char*, const VLReportText*>> fields) {
    QJsonObject object;
    // The test asks whether a value is set, not whether it is empty, so an empty text is kept as
    // "".
    for (const auto& [name, value] : fields)
        if (*value) object.insert(QLatin1String(name), **value);
    return object;
}

}  // namespace

QJsonObject VLHardWare::toJson() const { return leaves({{"device", &device}, {"cpu", &cpu}, {"mem", &mem}}); }
QJsonObject VLOs::toJson() const { return leaves({{"type", &type}, {"version", &version}, {"apilevel", &apilevel}}); }
QJsonObject VLApp::toJson() const { return leaves({{"name", &name}, {"version", &version}}); }
QJsonObject VLConf::toJson() const {
    return leaves({{"id", &id}, {"name", &name}, {"siteid", &siteid}, {"sitename", &sitename}});
}
QJsonObject VLUser::toJson() const { return leaves({{"id", &id}, {"name", &name}, {"role", &role}}); }

QJsonObject VLReport::toJson() const {
    QJsonObject object = leaves({{"timeStr", &timeStr}});
    // Sections are inserted even when none of their texts is set, so a reader always finds all
    // five objects, possibly empty.
    object.insert(QStringLiteral("hardWare"), hardWare.toJson());
    object.insert(QStringLiteral("os"), os.toJson());
    object.insert(QStringLiteral("app"), app.toJson());
    object.insert(QStringLiteral("conf"), conf.toJson());
    object.insert(QStringLiteral("user"), user.toJson());
    return object;
}
