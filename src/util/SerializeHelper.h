#pragma once
// Saving values to files and reading them back, in a binary form, as XML and as JSON (the
// forms are described in docs/serialization.md). Every file is written whole under a
// temporary name and renamed into place, so a crash never leaves half a file and a shorter
// value written over a longer one leaves exactly the new content.
//
// Only the checks below produce warnings (through Log.W) and soft results; a malformed file,
// a value a form cannot hold, a missing file for the XML and JSON reads and a failing disk are
// errors thrown to the caller (SerializeError, or std::runtime_error from the file system).
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/SerialValue.h"

namespace zef {

class SerializeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SerializeHelper {
  public:
    // Empty path: warning "SerializeBinary Without Valid Path.", false. No object (null or a
    // nil value): warning "SerializeBinary obj is Null.", false. Else writes it, true.
    static bool SerializeBinary(std::string_view path, const SerialValue* obj);
    // No stream: warning "DeserializeBinary Failed!", nothing. Else one value from the stream.
    static std::optional<SerialValue> DeserializeBinary(std::istream* stream);
    // Empty path: warning "DeserializeBinary Without Valid Path.". Missing file: warning
    // "DeserializeBinary File Not Exit.". A file holding no value: warning
    // "DeserializeBinary Failed:" + path. Nothing in all three cases.
    static std::optional<SerialValue> DeserializeBinary(std::string_view path);
    // The XML forms warn with the binary forms' texts.
    static bool SerializeXML(std::string_view path, const SerialValue* obj);
    static std::optional<SerialValue> DeserializeXML(std::string_view path);

    static std::string ToJson(const SerialValue& obj, bool indented = false);
    static SerialValue FromJson(std::string_view json);
    // Writes ToJson(obj) to `path` and gives the text.
    static std::string SaveJson(const SerialValue& obj, std::string_view path);
    static SerialValue LoadJson(std::string_view path);

    // The forms themselves, for streams and tests.
    static std::string EncodeBinary(const SerialValue& value);
    static SerialValue DecodeBinary(std::string_view bytes);
    static std::string EncodeXml(const SerialValue& value);
    static SerialValue DecodeXml(std::string_view text);
};

}  // namespace zef
