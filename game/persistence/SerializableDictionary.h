#pragma once
// A dictionary that writes itself as XML (through pugixml): one element "item" per pair, in
// key order, holding an element "key" and an element "value", each with the value as XmlValue
// writes it:
//
//   <dictionary>
//     <item><key><string>gold</string></key><value><int>5</int></value></item>
//   </dictionary>
//
// For serialisers that keep two parallel lists instead, OnBeforeSerialize fills `keys` and
// `values` from the pairs and OnAfterDeserialize rebuilds the pairs from them; values whose
// key is absent go to `nulls`.
#include "persistence/XmlValue.h"

#include <pugixml.hpp>

#include <fmt/format.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class K, class V>
class SerializableDictionary : public std::map<K, V> {
 public:
  using Base = std::map<K, V>;

  SerializableDictionary() = default;
  explicit SerializableDictionary(const Base& other) : Base(other) {}

  std::vector<std::optional<K>> keys;
  std::vector<V> values;
  std::vector<V> nulls;

  // Appends the "item" elements to `writer`, the dictionary's own element. Throws XmlError
  // for a text XML cannot carry; nothing is appended then.
  void WriteXml(pugi::xml_node writer) const {
    pugi::xml_document scratch;  // built aside, so a refused value leaves the writer as it was
    pugi::xml_node holder = scratch.append_child("holder");
    for (const auto& [k, v] : *this) {
      pugi::xml_node item = holder.append_child("item");
      XmlValue<K>::Write(item.append_child("key"), k);
      XmlValue<V>::Write(item.append_child("value"), v);
    }
    for (pugi::xml_node item : holder.children()) writer.append_copy(item);
  }

  // Adds the pairs held by `reader`, the dictionary's own element; an empty element holds
  // none. Throws XmlError naming what is wrong (an element out of place, a value that does
  // not read, a key already present); the dictionary is then unchanged.
  void ReadXml(pugi::xml_node reader) {
    std::vector<std::pair<K, V>> read;
    size_t n = 0;
    for (pugi::xml_node item : Elements(reader)) {
      ++n;
      try {
        xml_detail::Expect(item, "item");
        auto parts = Elements(item);
        if (parts.size() != 2) throw XmlError(fmt::format("it holds {0} elements, not <key> and <value>", parts.size()));
        K key = ReadOne<K>(xml_detail::Expect(parts[0], "key"));
        V value = ReadOne<V>(xml_detail::Expect(parts[1], "value"));
        read.emplace_back(std::move(key), std::move(value));
      } catch (const XmlError& e) {
        throw XmlError(fmt::format("item {0}: {1}", n, e.what()));
      }
    }
    for (size_t i = 0; i < read.size(); ++i) {
      bool repeated = this->contains(read[i].first);
      for (size_t j = 0; j < i && !repeated; ++j) repeated = read[j].first == read[i].first;
      if (repeated) throw XmlError(fmt::format("item {0}: the key is already in the dictionary", i + 1));
    }
    for (auto& pair : read) this->emplace(std::move(pair));
  }

  // There is no schema.
  std::nullptr_t GetSchema() const { return nullptr; }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : *this) {
      keys.emplace_back(k);
      values.push_back(v);
    }
  }

  // Throws std::invalid_argument when the two lists differ in length or a key repeats.
  void OnAfterDeserialize() {
    this->clear();
    nulls.clear();
    if (keys.size() != values.size()) {
      throw std::invalid_argument(fmt::format(
          "there are {0} keys and {1} values after deserialization. Make sure that both key and value types are serializable.",
          keys.size(), values.size()));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!keys[i]) {
        nulls.push_back(values[i]);
      } else if (!this->emplace(*keys[i], values[i]).second) {
        throw std::invalid_argument(fmt::format("key {0} of {1} is already in the dictionary", i + 1, keys.size()));
      }
    }
  }

  // The whole dictionary as an XML document text, and back.
  std::string ToXml(std::string_view rootName = "dictionary") const {
    pugi::xml_document doc;
    WriteXml(doc.append_child(std::string(rootName).c_str()));
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
  }
  static SerializableDictionary FromXml(std::string_view text, std::string_view rootName = "dictionary") {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) throw XmlError(fmt::format("not XML: {0} at byte {1}", parsed.description(), parsed.offset));
    SerializableDictionary dict;
    dict.ReadXml(xml_detail::Expect(doc.document_element(), std::string(rootName).c_str()));
    return dict;
  }

  // Texts keep blanks of their own, and the carriage returns the writer leaves unescaped.
  static constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

 private:
  // The element children; blank text between elements is layout, anything else is an error.
  static std::vector<pugi::xml_node> Elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : parent.children()) {
      if (child.type() == pugi::node_element) {
        out.push_back(child);
      } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        std::string_view text = child.value();
        if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
          throw XmlError(fmt::format("<{0}> holds the text \"{1}\" among its elements", parent.name(), text));
        }
      }
    }
    return out;
  }
  template <class T>
  static T ReadOne(pugi::xml_node holder) {
    auto inner = Elements(holder);
    if (inner.size() != 1) throw XmlError(fmt::format("<{0}> holds {1} elements, not one value", holder.name(), inner.size()));
    return XmlValue<T>::Read(inner[0]);
  }
};
