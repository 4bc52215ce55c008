#pragma once
// A value as properties take and give it (typinfo.h), and as form files store it
// (formtree.h): one of a few kinds, each holding what it needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "sysutils.h"
#include "vclexport.h"

struct TFormCollectionItem;

// A value as it stands in a form file, and as properties take and give it.
struct VCL_API TValue {
  enum class Kind {
    Integer,    // Int
    Ident,      // Str: an identifier, an enumeration value, True/False, nil, a dotted reference
    String,     // Str, UTF-8
    Set,        // Items: identifiers
    List,       // Elements: values of any kind
    Binary,     // Bytes
    Extended,   // Real, an 80-bit float: 0.5 in text
    Single,     // Real, a 32-bit float: 0.5s
    Double,     // Real, a 64-bit float; only the binary format tells it from Extended
    Currency,   // Int, in ten-thousandths: 125000c is 12.5
    Date,       // Real, a 64-bit float of days since 30 December 1899: 45000.5d
    Collection, // Collection
  };
  Kind Type = Kind::Integer;

  // What the kind holds; a kind's accessor on a value of another kind gives 0 or an
  // empty one.
  std::int64_t Int() const;                               // Integer, Currency
  long double Real() const;                               // Extended, Single, Double, Date
  const String& Str() const;                              // Ident, String
  const std::vector<String>& Items() const;               // Set
  const std::vector<TValue>& Elements() const;            // List
  const std::vector<TFormCollectionItem>& Collection() const; // Collection
  const std::vector<std::uint8_t>& Bytes() const;         // Binary

  static TValue Integer(std::int64_t v);
  static TValue Ident(String v);
  static TValue Text(String v);
  static TValue SetOf(std::vector<String> v);
  // A list of strings, as string-list properties store their lines.
  static TValue List(const std::vector<String>& v);
  static TValue ListOf(std::vector<TValue> v);
  static TValue Binary(std::vector<std::uint8_t> v);
  // Type is one of Extended, Single, Double and Date; the value is rounded to that
  // type's precision.
  static TValue Float(Kind Type, long double v);
  static TValue Currency(std::int64_t TenThousandths);
  static TValue CollectionOf(std::vector<TFormCollectionItem> v);

  // Whether this is a list whose elements are all strings (a string list).
  bool IsStringList() const;
  // The strings of a string list.
  std::vector<String> Strings() const;

  bool operator==(const TValue& o) const;
  bool operator!=(const TValue& o) const { return !(*this == o); }

private:
  std::variant<std::int64_t, long double, String, std::vector<String>, std::vector<TValue>,
               std::vector<TFormCollectionItem>, std::vector<std::uint8_t>>
      FData;
};

// A property of an object or of a collection item in a form file. "Font.Color =
// clRed": Name is the whole dotted path.
struct TFormProperty {
  String Name;
  TValue Value;
  int Line = 0; // where it starts: line of a text file, byte offset of a binary one
  // Where it stands in the data it was read from: the offset of its first byte (its
  // name) and of the byte after its value.
  std::size_t Begin = 0, End = 0;

  // Equal content; positions in the file are not compared.
  bool operator==(const TFormProperty& o) const { return Name == o.Name && Value == o.Value; }
  bool operator!=(const TFormProperty& o) const { return !(*this == o); }
};

// An item of a collection value: "item [Index]" ... "end".
struct VCL_API TFormCollectionItem {
  std::optional<std::int64_t> Index;
  std::vector<TFormProperty> Properties;
  int Line = 0; // where it starts: line of a text file, byte offset of a binary one

  // Equal content; positions in the file are not compared.
  bool operator==(const TFormCollectionItem& o) const;
  bool operator!=(const TFormCollectionItem& o) const { return !(*this == o); }
};

// A value as the text format of form files writes it, on one line (lists and
// collections too): for showing values, as a property list does. Raises Exception for
// a value text cannot hold (a float that is not finite).
VCL_API String FormValueText(const TValue& Value);
