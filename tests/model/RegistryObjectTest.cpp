// The settings object over the in-memory and the INI settings stores.
#include "model/RegistryObject.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/files/MemorySettingsStore.h"
#include "support/SettingsKeys.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// The full key under which values for the "\\Printer" subkey land in the memory store's map,
// paired there with the value name.
const AnsiString PrinterKey = MainProgramKey + "\\Printer";
// The bytes WriteFloat is expected to store for 0.3f, checked both in the memory store and in the
// INI file.
const QByteArray PointThreeBytes("\x00\x00\x00\x40\x33\x33\xD3\x3F", 8);
}

TEST(RegistryObjectTest, FloatIsStoredAsTheEightBytesOfADouble)
{
    auto store = std::make_shared<TMemorySettingsStore>();
    TRegistryObject settings(MainProgramKey, store);
    EXPECT_FALSE(settings.ValueExists("Horizontal Adjustment", "\\Printer"));
    // An absent value returns the given default.
    EXPECT_EQ(settings.ReadFloat("Horizontal Adjustment", "\\Printer", 1.5f), 1.5f);

    settings.WriteFloat("Horizontal Adjustment", "\\Printer", 0.3f);
    const std::pair<AnsiString, AnsiString> stored(PrinterKey, "Horizontal Adjustment");
    ASSERT_EQ(store->Values.count(stored), 1u);
    // The value is stored as a single eight-byte byte array under the key and name pair.
    EXPECT_EQ(store->Values[stored].toByteArray(), PointThreeBytes);
    EXPECT_TRUE(settings.ValueExists("Horizontal Adjustment", "\\Printer"));
    EXPECT_FALSE(settings.ValueExists("Vertical Adjustment", "\\Printer"));

    const float back = settings.ReadFloat("Horizontal Adjustment", "\\Printer", 0);
    EXPECT_EQ(back, 0.3f);
    // Widened to double, the single read back is 0.30000001192092896, the exact value of the
    // single nearest 0.3.
    EXPECT_EQ(double(back), 0.30000001192092896);

    // A stored double 0.3 narrows to the nearest single.
    store->Values[{PrinterKey, "Vertical Adjustment"}] = QByteArray("\x33\x33\x33\x33\x33\x33\xD3\x3F", 8);
    EXPECT_EQ(settings.ReadFloat("Vertical Adjustment", "\\Printer", 0), 0.3f);
    // Beyond single precision it becomes an infinity of its sign.
    store->Values[{PrinterKey, "Vertical Adjustment"}] =
        QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xEF\xFF", 8);  // -1.79e308
    EXPECT_EQ(settings.ReadFloat("Vertical Adjustment", "\\Printer", 0), -INFINITY);
}

TEST(RegistryObjectTest, ValuesOfTheWrongTypeOrSizeCountAsAbsent)
{
    auto store = std::make_shared<TMemorySettingsStore>();
    TRegistryObject settings(MainProgramKey, store);
    // Byte arrays of 4 and 9 bytes, a string, an int and a double: none of them is read as a
    // float.
    const QVariant notADouble[] = {QByteArray(4, '\0'), QByteArray(9, '\0'), QVariant(QStringLiteral("0.3")),
                                   QVariant(3), QVariant(0.3)};
    for (const QVariant& v : notADouble) {
        store->Values[{PrinterKey, "Horizontal Adjustment"}] = v;
        EXPECT_EQ(settings.ReadFloat("Horizontal Adjustment", "\\Printer", 2.0f), 2.0f) << v.typeName();
        // ValueExists only asks whether a value is present, whatever its type or size.
        EXPECT_TRUE(settings.ValueExists("Horizontal Adjustment", "\\Printer"));
    }

    const std::pair<QVariant, int> flags[] = {
        // stored value, expected result (-1: the default)
        {QVariant(0), 0},
        {QVariant(1), 1},
        {QVariant(7u), 1},
        {QVariant(QStringLiteral("0")), 0},
        {QVariant(QStringLiteral("-1")), 1},
        {QVariant(QStringLiteral("4294967295")), 1},
        {QVariant(QStringLiteral("4294967296")), -1},
        {QVariant(QStringLiteral("abc")), -1},
        {QVariant(QByteArray(4, '\0')), -1},
        {QVariant(QStringList{"1", "2"}), -1},
    };
    // ReadBool takes integers and numeric strings, a non-zero value meaning true; "-1" and
    // "4294967295" count as true, while "4294967296", other text, byte arrays and lists give the
    // default.
    for (const auto& [value, expected] : flags) {
        store->Values[{MainProgramKey + "\\Version", "Distribution"}] = value;
        // Trying both defaults separates a real result from a fallback: only the rows marked -1
        // follow def.
        for (bool def : {false, true})
            EXPECT_EQ(settings.ReadBool("Distribution", "\\Version", def), expected < 0 ? def : expected == 1)
                << value.toString().toStdString();
    }
}

TEST(RegistryObjectTest, IniStoreKeepsKeysAsGroupsOfTheOrganisationsFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The INI store keeps its files under the temporary folder given here.
    TRegistryObject settings(MainProgramKey, std::make_shared<TIniSettingsStore>(root.path()));
    EXPECT_FALSE(settings.ValueExists("Horizontal Adjustment", "\\Printer"));
    EXPECT_TRUE(settings.ReadBool("Distribution", "\\Version", true));

    settings.WriteFloat("Horizontal Adjustment", "\\Printer", 0.3f);
    settings.WriteFloat("Vertical Adjustment", "\\Printer", -12.75f);
    // The file sits in the organisation's folder and is named after the application; the key's
    // "\\Printer" part becomes the INI group "Printer".
    const QString file = root.path() + "/Revedad/DU Vadadivirav Ivaz.ini";
    ASSERT_TRUE(QFile::exists(file));
    {
        // The raw QSettings is scoped so that it is destroyed, writing its changes to the file,
        // before the settings object reads again.
        QSettings raw(file, QSettings::IniFormat);
        EXPECT_EQ(raw.value("Printer/Horizontal Adjustment").toByteArray(), PointThreeBytes);
        raw.setValue("Version/Distribution", 0);
        raw.setValue("Version/Broken", QStringLiteral("yes"));
    }
    EXPECT_EQ(settings.ReadFloat("Horizontal Adjustment", "\\Printer", 0), 0.3f);
    EXPECT_EQ(settings.ReadFloat("Vertical Adjustment", "\\Printer", 0), -12.75f);
    // A 0 written straight to the file reads as false.
    EXPECT_FALSE(settings.ReadBool("Distribution", "\\Version", true));
    // "yes" is not numeric, so the default true comes back.
    EXPECT_TRUE(settings.ReadBool("Broken", "\\Version", true));
    // Groups are separate: the Printer value is not found under Version.
    EXPECT_FALSE(settings.ValueExists("Horizontal Adjustment", "\\Version"));
}

TEST(RegistryObjectTest, IniStoreThatCannotWriteLeavesEverythingAsItWas)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A file where the organisation's folder should be.
    QFile blocker(root.path() + "/Revedad");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With a file in its place the organisation's folder cannot be created, so writing fails.
    TRegistryObject settings(MainProgramKey, std::make_shared<TIniSettingsStore>(root.path()));
    settings.WriteFloat("Horizontal Adjustment", "\\Printer", 1.0f);
    // The failed write leaves nothing behind, so ReadFloat falls back to its default.
    EXPECT_FALSE(settings.ValueExists("Horizontal Adjustment", "\\Printer"));
    EXPECT_EQ(settings.ReadFloat("Horizontal Adjustment", "\\Printer", 4.0f), 4.0f);

    // A path without organisation and application names no file.
    TIniSettingsStore store(root.path());
    QString fileName, group;
    // A key naming only the organisation names no file.
    EXPECT_FALSE(store.Locate("Software\\Revedad", fileName, group));
    // A path with ".." in place of the organisation is refused.
    EXPECT_FALSE(store.Write("Software\\..\\x\\Printer", "v", 1));
    EXPECT_TRUE(store.Locate("Software\\Revedad\\DU Vadadivirav Ivaz\\Printer\\Sub", fileName, group));
    EXPECT_EQ(fileName, root.path() + "/Revedad/DU Vadadivirav Ivaz.ini");
    // Each part below the application name becomes a level of the group, joined with "/".
    EXPECT_EQ(group, QStringLiteral("Printer/Sub"));
    // Nothing but the blocking file exists, so no failed write created anything.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Revedad"});
}
