// Registering classes for streaming with their parents.
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Component.h"
#include "platform/Exception.h"
#include <gtest/gtest.h>

namespace {
// MakeComponent and MakeOther build the same object, but they are different function pointers, so
// classes that use them count as different classes.
TComponent* MakeComponent(TComponent* owner)
{
    return new TComponent(owner);
}
TComponent* MakeOther(TComponent* owner)
{
    return new TComponent(owner);
}

// The factory is null and there is no parent; this class reaches the registry only as the parent
// of the two concrete classes.
const TComponentClass GraphicObjectClass{"TGraphicObject", nullptr};
const TComponentClass TextObjectClass{"TTextObject", MakeComponent, &GraphicObjectClass};
const TComponentClass ClipartObjectClass{"TClipartObject", MakeComponent, &GraphicObjectClass};
// The name matches TTextObject apart from case and the factory is different, so registering it
// after TextObjectClass must clash.
const TComponentClass OtherTextObjectClass{"TTEXTOBJECT", MakeOther};
// The contents match GraphicObjectClass but this is a separate object, so registering it still
// clashes.
const TComponentClass OtherAbstractClass{"TGraphicObject", nullptr};

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { UnregisterAllClasses(); }
    void TearDown() override { UnregisterAllClasses(); }
};
}

TEST_F(ClassRegistryTest, RegistersTheClassAndItsParentsFoundWithoutCase)
{
    // Registering a child also registers its parent chain, so TGraphicObject becomes findable
    // without being registered directly.
    RegisterNewClass(TextObjectClass);
    EXPECT_EQ(FindClass("ttextobject"), &TextObjectClass);
    EXPECT_EQ(FindClass("TGRAPHICOBJECT"), &GraphicObjectClass);
    EXPECT_EQ(FindClass("TClipartObject"), nullptr);

    RegisterNewClass(TextObjectClass);  // twice changes nothing
    RegisterNewClass(ClipartObjectClass);
    EXPECT_EQ(FindClass("TTextObject"), &TextObjectClass);
    EXPECT_EQ(FindClass("TClipartObject"), &ClipartObjectClass);
    EXPECT_EQ(FindClass("TGraphicObject"), &GraphicObjectClass);
}

TEST_F(ClassRegistryTest, AnotherClassUnderATakenNameIsAnError)
{
    RegisterNewClass(TextObjectClass);
    EXPECT_THROW(RegisterNewClass(OtherTextObjectClass), Exception);
    EXPECT_THROW(RegisterNewClass(OtherAbstractClass), Exception);
    // The failed registrations left the earlier entries in place.
    EXPECT_EQ(FindClass("TTextObject"), &TextObjectClass);
    EXPECT_EQ(FindClass("TGraphicObject"), &GraphicObjectClass);
}
