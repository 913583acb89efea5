#include "workbook/compound/ReadBuffer.h"

namespace tolvane {

void ReadBuffer::clear()
{
    m_data.reset();
    m_size = 0;
}

void ReadBuffer::Allocate(size_t size)
{
    clear();
    if (size == 0)
        return;
    m_data.reset(new uint8_t[size]);
    m_size = size;
}

}  // namespace tolvane
