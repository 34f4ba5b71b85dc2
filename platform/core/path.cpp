/*
 * Turns an object path into a GameObject in two steps: parse_path cuts the text into name and
 * index segments, then walk follows them down the hierarchy, one level per segment. Both
 * resolve_path overloads go through resolve_with and differ only in how the first segment of an
 * absolute path finds its root, by scanning a list or by asking a RootIndex. Failures come back as
 * false or nullptr with the reason in `error`.
 */
#include "platform/core/path.h"

#include <charconv>

#include "platform/core/object.h"

namespace bw {

// The leading '/' is optional: "A/B" and "/A/B" give the same absolute segments. "." and "./" give
// no segments with `relative` set, "/" gives none without it. On failure `out` may still hold the
// segments before the bad one.
bool parse_path(std::string_view path, bool& relative, std::vector<PathSegment>& out,
                std::string& error) {
    out.clear();
    relative = false;
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    if (path == ".") {
        relative = true;
        return true;
    }
    if (path.substr(0, 2) == "./") {
        relative = true;
        path.remove_prefix(2);
    } else if (path.front() == '/') {
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Without this test the loop would simply end here and "A/" would pass as "A".
        if (slash != std::string_view::npos && path.empty()) {
            error = "path ends with '/'";
            return false;
        }
        PathSegment seg;
        if (!part.empty() && part.back() == ']') {
            size_t open = part.rfind('[');
            if (open == std::string_view::npos) {
                error = "unbalanced ']' in path segment \"" + std::string(part) + "\"";
                return false;
            }
            // For "Name[2]" the size is 7 and `open` is 4, so one character is taken from position
            // 5: "2".
            std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            int index = -1;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // from_chars stops at the first character it can't use and accepts a minus sign, so
            // "2x" is caught by the end pointer and "-1" by the sign test. A number too large for
            // int sets `ec`.
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
                index < 0) {
                error = "bad index in path segment \"" + std::string(part) + "\"";
                return false;
            }
            seg.index = index;
            part = part.substr(0, open);
        }
        // Reached by "A//B" and also by "[2]", whose name is empty once the index is cut off.
        if (part.empty()) {
            error = "empty name in path";
            return false;
        }
        seg.name = std::string(part);
        out.push_back(std::move(seg));
    }
    return true;
}

namespace {

GameObject* pick_root(const std::vector<GameObject*>& roots, const PathSegment& seg) {
    int seen = 0;
    for (GameObject* o : roots) {
        if (o->is_destroyed() || o->name() != seg.name) continue;
        // Only live objects of that name raise `seen`, so index 2 passes over two of them and
        // returns the third.
        if (seen++ == seg.index) return o;
    }
    return nullptr;
}

GameObject* pick_child(const GameObject* parent, const PathSegment& seg) {
    int seen = 0;
    for (Transform* t : parent->transform().children()) {
        GameObject* o = &t->game_object();
        if (o->is_destroyed() || o->name() != seg.name) continue;
        if (seen++ == seg.index) return o;
    }
    return nullptr;
}

// Walks the segments from `start` (the scene root when null); `root_of` picks a root.
template <class PickRoot>
GameObject* walk(PickRoot&& root_of, GameObject* start, const std::vector<PathSegment>& segments,
                 std::string& error) {
    GameObject* current = start;
    for (const PathSegment& seg : segments) {
        // `root_of` is asked only while there is no current object, that is for the first segment
        // of an absolute path.
        GameObject* next = current ? pick_child(current, seg) : root_of(seg);
        if (!next) {
            error = "no object \"";
            error += seg.name;
            if (seg.index) error.append("[").append(std::to_string(seg.index)).append("]");
            error += "\" under ";
            error += current ? current->path() : std::string("the scene root");
            return nullptr;
        }
        current = next;
    }
    // With no segments the start itself is the answer, which is how "." returns `self`; with no
    // start either, it is an error.
    if (!current) error = "the path names no object";
    return current;
}

template <class PickRoot>
GameObject* resolve_with(PickRoot&& root_of, GameObject* self, std::string_view path,
                         std::string& error) {
    bool relative = false;
    std::vector<PathSegment> segments;
    if (!parse_path(path, relative, segments, error)) return nullptr;
    if (relative && !self) {
        error = "relative path \"" + std::string(path) + "\" has no object to start from";
        return nullptr;
    }
    return walk(root_of, relative ? self : nullptr, segments, error);
}

}  // namespace

GameObject* resolve_segments(const std::vector<GameObject*>& roots, GameObject* start,
                             const std::vector<PathSegment>& segments, std::string& error) {
    return walk([&](const PathSegment& seg) { return pick_root(roots, seg); }, start, segments,
                error);
}

GameObject* resolve_path(const std::vector<GameObject*>& roots, GameObject* self,
                         std::string_view path, std::string& error) {
    return resolve_with([&](const PathSegment& seg) { return pick_root(roots, seg); }, self, path,
                        error);
}

RootIndex::RootIndex(const std::vector<GameObject*>& roots) {
    // Each list keeps the order of `roots`, so counting within it picks the same object as
    // counting through the whole list.
    for (GameObject* o : roots)
        by_name_[o->name()].push_back(o);
}

GameObject* RootIndex::pick(const PathSegment& seg) const {
    auto it = by_name_.find(seg.name);
    return it == by_name_.end() ? nullptr : pick_root(it->second, seg);
}

GameObject* resolve_path(const RootIndex& roots, GameObject* self, std::string_view path,
                         std::string& error) {
    return resolve_with([&](const PathSegment& seg) { return roots.pick(seg); }, self, path, error);
}

}  // namespace bw
