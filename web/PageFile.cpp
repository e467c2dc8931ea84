#include "web/PageFile.h"

#include <emscripten/emscripten.h>
#include <ios>

// Up to `capacity` bytes of the request's file number `source` from `offset` into `buffer`:
// their number, 0 at the end of the file, -1 when the page could not read them. The worker
// gives the module readSlice, which asks the page for the slice and waits for its bytes, or
// null; Asyncify suspends the module meanwhile.
EM_ASYNC_JS(int, ReadPageSlice, (int source, double offset, char* buffer, int capacity), {
    const bytes = await Module['readSlice'](source, offset, capacity);
    if (!bytes) {
        return -1;
    }
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

namespace selvane::web {

PageFileBuffer::int_type PageFileBuffer::underflow()
{
    const int count =
        ReadPageSlice(m_source, static_cast<double>(m_offset), m_slice.get(), kSliceBytes);
    if (count < 0) {
        // The stream turns this into its bad state: the run says that the file could not be
        // read to the end, as the desktop does when a disk read fails.
        throw std::ios_base::failure("the file could not be read");
    }
    if (count == 0) {
        return traits_type::eof();
    }
    m_offset += static_cast<std::uint64_t>(count);
    setg(m_slice.get(), m_slice.get(), m_slice.get() + count);
    return traits_type::to_int_type(m_slice[0]);
}

PageFileBuffer::pos_type PageFileBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    const auto start = static_cast<off_type>(m_offset) - (egptr() - eback());
    const auto wanted = static_cast<off_type>(position);
    if ((which & std::ios_base::in) == 0 || wanted < start ||
        wanted > static_cast<off_type>(m_offset)) {
        return pos_type(off_type(-1));
    }
    setg(eback(), eback() + (wanted - start), egptr());
    return position;
}

} // namespace selvane::web
