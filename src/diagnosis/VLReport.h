#pragma once
// The device report of a diagnosis package: machine, system, application,
// last meeting and last participant. Every leaf is a text; a leaf without a
// value is left out of the JSON, whose keys are the field names. A value.

#include <QJsonObject>
#include <QString>
#include <optional>

using VLReportText = std::optional<QString>;

struct VLHardWare {
    VLReportText device, cpu, mem;
    QJsonObject toJson() const;
};
struct VLOs {
    VLReportText type, version, apilevel;
    QJsonObject toJson() const;
};
struct VLApp {
    VLReportText name, version;
    QJsonObject toJson() const;
};
struct VLConf {
    VLReportText id, name, siteid, sitename;
    QJsonObject toJson() const;
};
struct VLUser {
    VLReportText id, name, role;
    QJsonObject toJson() const;
};

struct VLReport {
    VLReportText timeStr;
    VLHardWare hardWare;
    VLOs os;
    VLApp app;
    VLConf conf;
    VLUser user;
    QJsonObject toJson() const;
};
