#pragma once
// The published properties of a streamable class: name, kind, default and
// accessors, in declaration order, with the base class's table first.
//
// Each streamable class declares its table once, as a static function, and
// returns it from the virtual TComponent::GetPropertyTable():
//
//   const TPropertyTable& TVersion::ClassTable()
//   {
//       static const TPropertyTable table =
//           TPropertyTable("TVersion", &TComponent::ClassTable())
//               .Integer("MajorVersion", &TVersion::GetMajorVersion, &TVersion::SetMajorVersion)
//               .Integer("MinorVersion", &TVersion::GetMinorVersion, &TVersion::SetMinorVersion)
//               .String("StringID", &TVersion::GetStringID, &TVersion::SetStringID);
//       return table;
//   }
//   const TPropertyTable& TVersion::GetPropertyTable() const { return ClassTable(); }
//
// The table's class name is what the writer writes as the component's class
// name, so it must be the name the class is registered under.
//
// Writing follows these rules: a property equal to its default is left out
// (integers, colours, characters, enumerations and booleans: the declared
// default, normally 0; floats: 0; strings: empty); integers take the
// smallest of Int8/Int16/Int32; colours with an identifier are written as
// that Ident; enumerations as the Ident of their name; booleans as
// False/True; characters as a String of one byte; floats as Extended;
// strings up to 255 bytes as String, longer ones as LString.
//
// Accessors are member functions of the class C (or of a base of it); the
// object they are used on must be a C, otherwise they throw. Any other
// getter or setter can be given through Add() with a hand-filled TPropInfo.
#include "platform/text/AnsiString.h"
#include "platform/Exception.h"
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class TComponent;
class TFiler;

enum class TPropKind {
    Integer,    // 32-bit integer
    Color,      // 32-bit integer with the colour identifiers (clRed, clBtnFace, ...)
    Float,      // double, streamed as Extended
    String,     // 8-bit string
    Char,       // one byte, streamed as a String of length 1
    Enum,       // ordinal with names, streamed as Ident
    Boolean,    // False/True
    SubObject,  // a persistent sub-object that is not a component: its custom
                // properties are streamed as "Property.Custom" in the owner's list
};

struct TPropInfo {
    AnsiString Name;
    TPropKind Kind = TPropKind::Integer;
    // Default of the ordinal kinds (Integer, Color, Char, Enum, Boolean 0/1).
    int32_t OrdDefault = 0;
    // Names of an enumeration's values, by ordinal.
    std::vector<AnsiString> EnumNames;

    // Ordinal kinds (Boolean as 0/1, Char as 0-255, Enum as the ordinal).
    std::function<int32_t(const TComponent&)> GetOrd;
    std::function<void(TComponent&, int32_t)> SetOrd;
    std::function<double(const TComponent&)> GetFloat;
    std::function<void(TComponent&, double)> SetFloat;
    std::function<AnsiString(const TComponent&)> GetString;
    std::function<void(TComponent&, const AnsiString&)> SetString;
    // SubObject: defines the sub-object's custom properties on the filer
    // (names without the prefix; the filer adds "Property.").
    std::function<void(TComponent&, TFiler&)> DefineSubProperties;
};

// Compares two names as the streams do: ASCII letters without regard to case.
bool SameText(const AnsiString& a, const AnsiString& b);

// Throws when a property accessor is used on an object of another class.
[[noreturn]] void ThrowPropertyClassMismatch(const AnsiString& propName);

template <class C>
const C& PropertyTarget(const TComponent& c, const AnsiString& name)
{
    auto* p = dynamic_cast<const C*>(&c);
    if (!p)
        ThrowPropertyClassMismatch(name);
    return *p;
}

template <class C>
C& PropertyTarget(TComponent& c, const AnsiString& name)
{
    auto* p = dynamic_cast<C*>(&c);
    if (!p)
        ThrowPropertyClassMismatch(name);
    return *p;
}

class TPropertyTable {
public:
    // className: the class's streaming name; parent: the base class's table
    // (nullptr only for TComponent itself). The parent must outlive this table.
    explicit TPropertyTable(AnsiString className, const TPropertyTable* parent = nullptr);

    const AnsiString& ClassName() const { return FClassName; }
    const TPropertyTable* Parent() const { return FParent; }
    // This class's own properties, in declaration order.
    const std::vector<TPropInfo>& OwnProperties() const { return FProps; }
    // Every property, base classes first.
    std::vector<const TPropInfo*> AllProperties() const;
    // The property of that name (case ignored), searching this class first; nullptr if none.
    const TPropInfo* Find(const AnsiString& name) const;

    TPropertyTable& Add(TPropInfo info);

    template <class C, class R, class A>
    TPropertyTable& Integer(const char* name, R (C::*get)() const, void (C::*set)(A), int32_t def = 0)
    {
        return Add(Ord<C>(name, TPropKind::Integer, get, set, def));
    }
    template <class C, class R, class A>
    TPropertyTable& Color(const char* name, R (C::*get)() const, void (C::*set)(A), int32_t def = 0)
    {
        return Add(Ord<C>(name, TPropKind::Color, get, set, def));
    }
    template <class C, class R, class A>
    TPropertyTable& Char(const char* name, R (C::*get)() const, void (C::*set)(A), int32_t def = 0)
    {
        return Add(Ord<C>(name, TPropKind::Char, get, set, def));
    }
    template <class C, class R, class A>
    TPropertyTable& Boolean(const char* name, R (C::*get)() const, void (C::*set)(A), bool def = false)
    {
        return Add(Ord<C>(name, TPropKind::Boolean, get, set, def ? 1 : 0));
    }
    // names: the identifiers of the values 0, 1, 2, ... of the enumeration.
    template <class C, class R, class A>
    TPropertyTable& Enum(const char* name, R (C::*get)() const, void (C::*set)(A),
                         std::initializer_list<const char*> names, int32_t def = 0)
    {
        TPropInfo info = Ord<C>(name, TPropKind::Enum, get, set, def);
        for (const char* n : names)
            info.EnumNames.emplace_back(n);
        return Add(std::move(info));
    }
    template <class C, class R, class A>
    TPropertyTable& Float(const char* name, R (C::*get)() const, void (C::*set)(A))
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TPropKind::Float;
        AnsiString n = name;
        info.GetFloat = [get, n](const TComponent& c) { return double((PropertyTarget<C>(c, n).*get)()); };
        info.SetFloat = [set, n](TComponent& c, double v) { (PropertyTarget<C>(c, n).*set)(v); };
        return Add(std::move(info));
    }
    template <class C, class R, class A>
    TPropertyTable& String(const char* name, R (C::*get)() const, void (C::*set)(A))
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TPropKind::String;
        AnsiString n = name;
        info.GetString = [get, n](const TComponent& c) { return AnsiString((PropertyTarget<C>(c, n).*get)()); };
        info.SetString = [set, n](TComponent& c, const AnsiString& v) { (PropertyTarget<C>(c, n).*set)(v); };
        return Add(std::move(info));
    }
    // A sub-object property: define(object, filer) defines the sub-object's
    // custom properties, e.g. for a bitmap published as "Bitmap":
    //   .SubObject<TModelSetInfo>("Bitmap", [](TModelSetInfo& s, TFiler& f) {
    //       f.DefineBinaryProperty("Data", ..., ..., !s.GetBitmap()->Empty()); })
    // which streams as "Bitmap.Data".
    template <class C>
    TPropertyTable& SubObject(const char* name, std::function<void(C&, TFiler&)> define)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TPropKind::SubObject;
        AnsiString n = name;
        info.DefineSubProperties = [define = std::move(define), n](TComponent& c, TFiler& f) {
            define(PropertyTarget<C>(c, n), f);
        };
        return Add(std::move(info));
    }

private:
    template <class C, class R, class A>
    static TPropInfo Ord(const char* name, TPropKind kind, R (C::*get)() const, void (C::*set)(A), int32_t def)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = kind;
        info.OrdDefault = def;
        AnsiString n = name;
        if (kind == TPropKind::Char)
            info.GetOrd = [get, n](const TComponent& c) {
                return int32_t(static_cast<unsigned char>((PropertyTarget<C>(c, n).*get)()));
            };
        else
            info.GetOrd = [get, n](const TComponent& c) { return int32_t((PropertyTarget<C>(c, n).*get)()); };
        info.SetOrd = [set, n](TComponent& c, int32_t v) {
            using Arg = std::remove_cvref_t<A>;
            (PropertyTarget<C>(c, n).*set)(static_cast<Arg>(v));
        };
        return info;
    }

    AnsiString FClassName;
    const TPropertyTable* FParent = nullptr;
    std::vector<TPropInfo> FProps;
};
