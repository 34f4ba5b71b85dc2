/*
 * Runs the whole program body inside one try block, so whatever escapes it becomes a single stderr
 * line and a fixed exit code.
 */
#include "app/guarded.h"

#include <cstdio>
#include <exception>
#include <new>

#include "platform/core/printable.h"

namespace bw {

int run_guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // This handler must precede the std::exception one, which would also match bad_alloc; it
        // prints a literal, so reporting needs no new string.
        std::fputs("bridgeworks: stopped: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bridgeworks: stopped by an internal error: %s\n",
                     printable(e.what(), 200).c_str());
    } catch (...) {
        std::fputs("bridgeworks: stopped by an internal error\n", stderr);
    }
    return kInternalErrorExit;
}

}  // namespace bw
