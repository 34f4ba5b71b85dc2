// Record JSON: plain records (structs with a static describe) to and from compact JSON
// text. Fields are written in declared order, base record fields first; a string never
// set is written as ""; floats in their shortest form that reads back the same.
//
// Reading makes a new record: keys the record does not declare are ignored, fields that
// are missing keep the new record's defaults, a missing array reads as empty. Text that
// is not a JSON object is reported, so the caller keeps what it had.
#pragma once

#include <string>
#include <string_view>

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

template <class T>
RecordReadResult from_record_json(std::string_view text, T& out) {
    RecordReadResult r;
    JsonResult json = parse_json(text);
    if (!json) {
        r.error = "not valid JSON: " + json.error;
        return r;
    }
    if (!json.value->is_object()) {
        r.error = "expected a JSON object, found " + json.value->describe();
        return r;
    }
    T fresh{};
    ReadContext ctx;
    ctx.set_lenient_records(true);
    Codec<T>::read(*json.value, fresh, ctx);
    if (!ctx.ok()) r.warning = ctx.first_error();
    out = std::move(fresh);
    r.ok = true;
    return r;
}

}  // namespace bw
