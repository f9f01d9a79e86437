// The device-tree wrapper on a small sysfs-like tree in a temporary folder,
// the machine description and host name, and the login item as an XDG
// autostart entry.

#include "app/MyObjectService.h"
#include "app/QNAppStartAtLogin.h"
#include "app/QNDeviceInfo.h"

#include "platform/AutostartEntries.h"
#include "platform/DeviceTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/utsname.h>

namespace {

// devices/
//   pci0000:00/0000:00:14.0            pci, vendor 0x8086
//     usb1                             usb, usb_device "xHCI Host Controller"
//       1-1                            usb, usb_device "USB Camera"; power/ is no entry
//         1-1:1.0                      usb, usb_interface
//         port -> ..                   a link back up, not followed
//   virtual/input/input3               input, name "Virtual Camera"
//   virtual/misc/long                  misc, a product name of 200 bytes
// bus/usb/devices/{usb1,1-1,1-1:1.0} -> the usb entries
// class/dmi/id/product_name            "Fixture Board 1"
class SysfsFixture : public ::testing::Test {
protected:
    // ASSERT_* in a helper returns from that helper alone, so a failed write does not stop the
    // later steps here, but gtest then skips the test body. The root is set last, so the wrapper
    // is not pointed at a half-built tree.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        entry("devices/pci0000:00/0000:00:14.0", "bus/pci", "", {{"vendor", "0x8086\n"}});
        entry(kUsb1, "bus/usb", "DEVTYPE=usb_device\n", {{"product", "xHCI Host Controller\n"}});
        entry(kCamera, "bus/usb", "DEVTYPE=usb_device\nBUSNUM=001\n", {{"product", "USB Camera\n"}});
        entry(kCamera + QStringLiteral("/1-1:1.0"), "bus/usb", "DEVTYPE=usb_interface\n", {});
        write(kCamera + QStringLiteral("/power/control"), "auto\n");
        // The target is relative to the link's own folder, so port leads from 1-1 back to usb1. A
        // walk that followed it would go usb1, 1-1, port, 1-1 and so on without end.
        link(QStringLiteral(".."), kCamera + QStringLiteral("/port"));
        entry(kInput, "class/input", "PRODUCT=0/0/0/0\n", {{"name", "Virtual Camera\n"}});
        // 100 characters of two UTF-8 bytes give the 200 bytes, with no newline at the end, unlike
        // the other attributes.
        entry(QStringLiteral("devices/virtual/misc/long"), "class/misc", "",
              {{"product", QString(100, QChar(0xe9)).toUtf8()}});
        for (const QString& name : {QStringLiteral("usb1"), QStringLiteral("1-1"), QStringLiteral("1-1:1.0")}) {
            // A name other than usb1 and 1-1 falls through to the interface's path, so a new name
            // in the list needs a branch of its own here.
            const QString target = name == QLatin1String("usb1") ? kUsb1
                                   : name == QLatin1String("1-1") ? kCamera
                                                                  : kCamera + QStringLiteral("/1-1:1.0");
            link(m_root.filePath(target), QStringLiteral("bus/usb/devices/") + name);
        }
        write(QStringLiteral("class/dmi/id/product_name"), "Fixture Board 1\n");
        nk::DeviceTree::setRootForTests(m_root.path());
    }
    // The root is process-wide state that outlives the fixture object, so it is changed back
    // before m_root's destructor deletes the folder it points to.
    void TearDown() override { nk::DeviceTree::setRootForTests(QString()); }

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    // Makes the parent folders first, so a file may be written into an entry that does not exist
    // yet. WriteOnly truncates an existing file, and the data is flushed when the QFile goes out
    // of scope.
    void write(const QString& relative, const QByteArray& data) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // The target is stored as given: an absolute path, or one relative to the link's folder.
    // QFile::link does not overwrite, so a link name can be used once per test.
    void link(const QString& target, const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        ASSERT_TRUE(QFile::link(target, path(relative)));
    }
    // Writing uevent creates the entry's folder, which the later steps build on. The class of an
    // entry is the last part of its subsystem link: "bus/usb" makes it usb, "class/input" makes it
    // input. That folder is created before the link so that the link does not dangle.
    void entry(const QString& relative, const char* subsystem, const char* uevent,
               const QList<QPair<const char*, QByteArray>>& attributes) {
        write(relative + QStringLiteral("/uevent"), uevent);
        ASSERT_TRUE(QDir().mkpath(path(QLatin1String(subsystem))));
        link(path(QLatin1String(subsystem)), relative + QStringLiteral("/subsystem"));
        for (const auto& attribute : attributes)
            write(relative + QLatin1Char('/') + QLatin1String(attribute.first), attribute.second);
    }

    // Moves the first service of that name out of the list; the others are destroyed with the list
    // on return. A failed query and an unmatched name both give null, so callers assert the result
    // before using it.
    static std::unique_ptr<MyObjectService> only(const QString& className, const QString& name) {
        auto services = MyObjectService::getServicesByOSMetaClass(className);
        if (!services) return nullptr;
        for (auto& service : *services)
            if (service->mObjectName() == name) return std::move(service);
        return nullptr;
    }

    const QString kUsb1 = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1");
    // Members are initialised in the order of their declaration, so kUsb1 has to stay above
    // kCamera.
    const QString kCamera = kUsb1 + QStringLiteral("/1-1");
    const QString kInput = QStringLiteral("devices/virtual/input/input3");
    QTemporaryDir m_root;
};

// Whole lists are compared, so the order counts as well as the names: a parent comes before its
// children. Entries without a product or name attribute, such as 0000:00:14.0 and 1-1:1.0, go by
// their folder name.
TEST_F(SysfsFixture, QueryTakesEveryEntryForNoClassAndAClassWithItsDeviceTypes) {
    // The attribute holds 100 of these characters. 63 take 126 bytes and a 64th would end at byte
    // 128, so the cut has to fall between characters and leave no half of one.
    const QString longName = QString(63, QChar(0xe9));  // 127 bytes hold 63 two-byte characters
    const struct {
        const char* className;
        QStringList names;
    } cases[] = {
        {"", {QStringLiteral("0000:00:14.0"), QStringLiteral("xHCI Host Controller"), QStringLiteral("USB Camera"),
              QStringLiteral("1-1:1.0"), QStringLiteral("Virtual Camera"), longName}},
        {"usb", {QStringLiteral("xHCI Host Controller"), QStringLiteral("USB Camera"), QStringLiteral("1-1:1.0")}},
        {"usb_device", {QStringLiteral("xHCI Host Controller"), QStringLiteral("USB Camera")}},
        {"sound", {}},
    };
    for (const auto& c : cases) {
        const auto services = MyObjectService::getServicesByOSMetaClass(QLatin1String(c.className));
        // A class that no entry has, such as sound, still gives a list, only an empty one. An
        // absent value is kept for a tree that cannot be read, as in the check after the loop.
        ASSERT_TRUE(services.has_value());
        QStringList names;
        for (const auto& service : *services) names.append(service->mObjectName());
        EXPECT_EQ(names, c.names) << c.className;
    }

    // This folder is not created, so the query has no tree to walk. The change of root needs no
    // undoing here, since TearDown sets it again.
    nk::DeviceTree::setRootForTests(path(QStringLiteral("missing")));
    EXPECT_FALSE(MyObjectService::getServicesByOSMetaClass(QString()).has_value());
}

TEST_F(SysfsFixture, WrapperReadsItsEntryAndLetsGoOfItsHandle) {
    // Declared outside the block so that the handle can still be looked up once the wrapper, which
    // dies at the end of the block, is gone.
    quint32 handle = 0;
    {
        const auto camera = only(QStringLiteral("usb"), QStringLiteral("USB Camera"));
        ASSERT_TRUE(camera);
        handle = camera->objectID();
        EXPECT_EQ(camera->objectServiceClass(), QStringLiteral("usb"));
        EXPECT_EQ(camera->mObjectClass(), QStringLiteral("usb"));
        EXPECT_EQ(camera->objectServicePath(), path(kCamera));
        EXPECT_NE(camera->objectServiceRegistryEntryID(), 0u);
        // The map joins two sources: files of the entry, such as product, with their trailing
        // newline removed, and the KEY=value lines of uevent, such as BUSNUM. The uevent file
        // itself, subfolders and links are left out.
        const auto properties = camera->objectServiceGetCFProperties();
        ASSERT_TRUE(properties.has_value());
        EXPECT_EQ(properties->value(QStringLiteral("product")), QStringLiteral("USB Camera"));
        EXPECT_EQ(properties->value(QStringLiteral("BUSNUM")), QStringLiteral("001"));
        for (const char* absent : {"uevent", "power", "subsystem", "port"})
            EXPECT_FALSE(properties->contains(QLatin1String(absent))) << absent;
        EXPECT_EQ(camera->getProperty(QStringLiteral("DEVTYPE")), QStringLiteral("usb_device"));
        EXPECT_FALSE(camera->getProperty(QStringLiteral("nothing")).isValid());
        EXPECT_EQ(nk::DeviceTree::pathOf(handle), path(kCamera));
    }
    // With the wrapper gone nothing holds the handle any more, so it must no longer lead to a
    // path.
    EXPECT_TRUE(nk::DeviceTree::pathOf(handle).isEmpty());

    // Handle 0 stands for no entry. The getters answer with null strings, ID 0 and no property
    // map, which is why a real entry is expected above to have an ID other than 0.
    MyObjectService unknown(0);
    EXPECT_TRUE(unknown.objectServiceName().isNull());
    EXPECT_TRUE(unknown.objectServicePath().isNull());
    EXPECT_EQ(unknown.objectServiceRegistryEntryID(), 0u);
    EXPECT_FALSE(unknown.objectServiceGetCFProperties().has_value());
}

// setProperty takes the value first and the key second, and returns 0 or an errno value. No file
// exists at ../uevent, so a plain lookup would end in ENOENT; EINVAL shows that the key itself is
// refused. The subsystem key exists but is a link, hence ELOOP, and an absent attribute is not
// created.
TEST_F(SysfsFixture, SetPropertyWritesOnlyARegularAttributeOfTheEntryInsideTheRoot) {
    const auto pci = only(QStringLiteral("pci"), QStringLiteral("0000:00:14.0"));
    ASSERT_TRUE(pci);
    const struct {
        const char* key;
        int code;
    } cases[] = {
        {"vendor", 0}, {"../uevent", EINVAL}, {"..", EINVAL}, {"", EINVAL}, {"subsystem", ELOOP}, {"absent", ENOENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pci->setProperty(QStringLiteral("0x10de"), QLatin1String(c.key)), c.code) << c.key;
    // Read after the whole table has run: the first case's value is still there, so the refused
    // keys did not disturb it.
    EXPECT_EQ(pci->getProperty(QStringLiteral("vendor")), QStringLiteral("0x10de"));

    // An entry reached outside the root is not written.
    QTemporaryDir outside;
    QFile file(outside.filePath(QStringLiteral("vendor")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The wrapper is made while the test still holds the handle. After the release setProperty
    // must still find the folder and refuse it with EACCES for where it lies.
    const quint32 handle = nk::DeviceTree::open(outside.path());
    MyObjectService stranger(handle);
    nk::DeviceTree::release(handle);
    EXPECT_EQ(stranger.setProperty(QStringLiteral("1"), QStringLiteral("vendor")), EACCES);
    // The file was created empty and a new QFileInfo reads its size from disk, so 0 means that not
    // even the one byte "1" was written.
    EXPECT_EQ(QFileInfo(file.fileName()).size(), 0);
}

// The answer has three values: 1 for a name among the attached USB devices, 0 for one that is not,
// and -1 when the list of devices cannot be read. Only the name decides, so the input entry turns
// into a match once it is given the camera's name.
TEST_F(SysfsFixture, UsbTestMatchesAttachedUsbDevicesByName) {
    const auto camera = only(QStringLiteral("usb"), QStringLiteral("USB Camera"));
    const auto input = only(QStringLiteral("input"), QStringLiteral("Virtual Camera"));
    const auto interface = only(QStringLiteral("usb"), QStringLiteral("1-1:1.0"));
    ASSERT_TRUE(camera && input && interface);
    EXPECT_EQ(camera->isServiceNameIsUSBDevice(), 1);
    EXPECT_EQ(input->isServiceNameIsUSBDevice(), 0);
    EXPECT_EQ(interface->isServiceNameIsUSBDevice(), 0);  // an interface is no device
    input->setMObjectName(QStringLiteral("USB Camera"));   // the set name counts before the tree's
    EXPECT_EQ(input->isServiceNameIsUSBDevice(), 1);

    // This removes the links and not the entries they lead to. The camera's own folder is still
    // there, so -1 comes from the missing list and not from a missing device.
    ASSERT_TRUE(QDir(path(QStringLiteral("bus/usb/devices"))).removeRecursively());
    EXPECT_EQ(camera->isServiceNameIsUSBDevice(), -1);
}

TEST_F(SysfsFixture, DescriptionIsModelHostKernelTypeAndReleaseEachFollowedByASpace) {
    struct utsname names {};
    ASSERT_EQ(uname(&names), 0);
    // Taken from the running kernel, so the expected text fits whatever machine runs the test. The
    // space after the release belongs to the format.
    const QByteArray kernel = QByteArray(names.sysname) + ' ' + names.release + ' ';
    // The source gives the raw name; the description is expected to hold it without its suffix, as
    // "box".
    QNDeviceInfo::setHostNameSourceForTests([] { return QByteArray("box.local"); });
    EXPECT_EQ(mac_osInfo(), "Fixture Board 1 box " + kernel);
    EXPECT_EQ(QNDeviceInfo::currentMachineDescription(), QString::fromUtf8("Fixture Board 1 box " + kernel));

    // No model and no host name leave their parts out.
    QNDeviceInfo::setHostNameSourceForTests([] { return QByteArray(); });
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("class/dmi/id/product_name"))));
    EXPECT_EQ(mac_osInfo(), kernel);
    QNDeviceInfo::setHostNameSourceForTests(nullptr);
}

// The suffix has 6 bytes. "a.local" has 7 and keeps "a", while ".local" has exactly 6 and stays
// whole, since cutting it would leave an empty name. In "box.localhost" the text is not at the
// end, so nothing is cut.
TEST(DeviceInfo, LocalSuffixIsCutOnlyFromANameLongerThanIt) {
    const struct {
        const char* raw;
        const char* name;
    } cases[] = {
        {"box.local", "box"}, {"a.local", "a"},       {".local", ".local"},     {"box", "box"},
        {"", ""},             {"box.localhost", "box.localhost"}, {"b\xc3\xbc.local", "b\xc3\xbc"},
    };
    for (const auto& c : cases) {
        // The lambda refers to the loop's c, which is valid for this round only. The next round
        // replaces the source, and the call after the loop drops the last one.
        QNDeviceInfo::setHostNameSourceForTests([&] { return QByteArray(c.raw); });
        EXPECT_EQ(machineName(), QString::fromUtf8(c.name)) << c.raw;
    }
    QNDeviceInfo::setHostNameSourceForTests(nullptr);
}

TEST(AppStartAtLogin, EnablingAddsOneEntryAndDisablingRemovesIt) {
    // The test binary has XDG folders of its own.
    QDir(nk::autostart::folder()).removeRecursively();
    // An empty URL is refused before anything is written: the autostart folder, removed above, is
    // still absent afterwards.
    EXPECT_EQ(QNAppStartAtLogin::setAppStartAtLogin(QUrl(), true), -1);
    EXPECT_FALSE(QNAppStartAtLogin::isAppStartAtLogin(QUrl()));
    EXPECT_FALSE(QFileInfo::exists(nk::autostart::folder()));

    const QUrl app = QNAppStartAtLogin::getAppMainBundlePathURL();
    ASSERT_TRUE(app.isLocalFile());
    EXPECT_FALSE(QNAppStartAtLogin::isAppStartAtLogin(app));
    // The second round enables what is already enabled. It must succeed too and leave a single
    // file, as the count below checks.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(QNAppStartAtLogin::setAppStartAtLogin(app, true), 0);
    EXPECT_TRUE(QNAppStartAtLogin::isAppStartAtLogin(app));
    EXPECT_EQ(QDir(nk::autostart::folder()).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(QNAppStartAtLogin::setAppStartAtLogin(app, false), 0);
    EXPECT_FALSE(QNAppStartAtLogin::isAppStartAtLogin(app));
    EXPECT_TRUE(QDir(nk::autostart::folder()).entryList(QDir::Files).isEmpty());

    // A hidden entry of the app counts as absent; enabling makes it visible.
    QFile hidden(nk::autostart::folder() + QLatin1Char('/') + QFileInfo(app.toLocalFile()).fileName() +
                 QStringLiteral(".desktop"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    // Exec names the app's own path, so the entry is the app's and only Hidden=true makes it count
    // as absent.
    hidden.write(("[Desktop Entry]\nExec=" + app.toLocalFile().toUtf8() + "\nHidden=true\n"));
    hidden.close();
    EXPECT_FALSE(QNAppStartAtLogin::isAppStartAtLogin(app));
    // Disabling an app that already counts as absent leaves the hidden file where it is. Enabling
    // then reuses that file, so the folder still holds one entry at the end.
    QNAppStartAtLogin::setStartAtLogin(app, false);
    EXPECT_TRUE(hidden.exists());
    QNAppStartAtLogin::setStartAtLogin(app, true);
    EXPECT_TRUE(QNAppStartAtLogin::isAppStartAtLogin(app));
    EXPECT_EQ(QDir(nk::autostart::folder()).entryList(QDir::Files).size(), 1);
}

}  // namespace
