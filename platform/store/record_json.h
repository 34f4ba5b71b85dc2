// Record JSON: plain records (structs with a static describe) to and from compact JSON
// text. Fields are written in declared order, base record fields first; a string never
// set is written as ""; floats in their shortest form that reads back the same.
//
// Reading makes a new record: keys the record does not declare are ignored, fields that
// are missing keep the new record's defaults, a missing array reads as empty. Text that
// is not a JSON object is reported, so the caller keeps what it had.
//
// Repairing reads a stored record over a default one (the shipped record): whatever the text
// lacks or gives with the wrong type, field by field and list item by list item, comes from the
// default at the same place; every valid value of the text is kept; an empty list keeps the
// default's items; a list longer than the bound keeps its first items. Each repair is listed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"

namespace bw {

template <class T>
std::string to_record_json(const T& record) {
    return Codec<T>::write(record).to_json();
}

struct RecordReadResult {
    bool ok = false;      // the text was a JSON object and `out` now holds its record
    std::string error;    // why it was rejected (when !ok)
    std::string warning;  // fields of the wrong type that kept their defaults (when ok)
};

namespace record_json_detail {
/// The JSON object of a record's text, or an empty result with `error` set.
inline JsonResult parse_object(std::string_view text, std::string& error) {
    JsonResult json = parse_json(text);
    if (!json) {
        error = "not valid JSON: " + json.error;
    } else if (!json.value->is_object()) {
        error = "expected a JSON object, found " + json.value->describe();
        json.value.reset();
    }
    return json;
}
}  // namespace record_json_detail

template <class T>
RecordReadResult from_record_json(std::string_view text, T& out) {
    RecordReadResult r;
    JsonResult json = record_json_detail::parse_object(text, r.error);
    if (!json) return r;
    T fresh{};
    ReadContext ctx;
    ctx.set_lenient_records(true);
    Codec<T>::read(*json.value, fresh, ctx);
    if (!ctx.ok()) r.warning = ctx.first_error();
    out = std::move(fresh);
    r.ok = true;
    return r;
}

struct RecordRepairResult {
    bool ok = false;                   // the text was a JSON object and `out` holds its record
    std::string error;                 // why it was rejected (when !ok)
    std::vector<std::string> repairs;  // one line each: "/data/levelModel/1/locked: ..."
};

/// Longest stored record text read; a longer one is rejected as unreadable.
inline constexpr std::size_t kMaxRecordTextBytes = 4u << 20;

template <class T>
RecordRepairResult repair_record_json(std::string_view text, const T& defaults, T& out,
                                      std::size_t max_list_length) {
    RecordRepairResult r;
    if (text.size() > kMaxRecordTextBytes) {
        r.error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxRecordTextBytes >> 20) + " MB a record may have";
        return r;
    }
    JsonResult json = record_json_detail::parse_object(text, r.error);
    if (!json) return r;
    T repaired = defaults;
    ReadContext ctx;
    ctx.set_lenient_records(true);
    ctx.set_repairing(true);
    ctx.set_max_list_length(max_list_length);
    Codec<T>::read(*json.value, repaired, ctx);
    r.repairs = ctx.errors();
    r.repairs.insert(r.repairs.end(), ctx.notes().begin(), ctx.notes().end());
    out = std::move(repaired);
    r.ok = true;
    return r;
}

}  // namespace bw
