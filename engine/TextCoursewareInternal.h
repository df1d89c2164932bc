#pragma once
// Helpers shared by the two source files of the text courseware reader.
#include <cstddef>
#include <cstdint>

#include "engine/TextCourseware.h"

namespace lrx::textcw {

std::uint64_t FileSize(const CoursewareFile* cw);
bool ReadAt(const CoursewareFile* cw, std::uint64_t pos, void* buffer, std::size_t n);
bool WriteAt(CoursewareFile* cw, std::uint64_t pos, const void* data, std::size_t n);
// Reads n characters of width 1 (widened) or 2; zero-fills on a short read.
bool ReadTextAt(const CoursewareFile* cw, std::uint64_t pos, char16_t* out, std::size_t n, int width);
int StreamAWidth(const CoursewareFile* cw);
std::uint64_t DataPos(const CoursewareFile* cw, std::uint64_t dataOffset);
std::uint64_t HeaderPos(const CoursewareFile* cw, std::uint64_t offset);
ChapterEntry* Entry(CoursewareFile* cw, int chapter);
ChapterEntry* CurrentEntry(CoursewareFile* cw);
std::uint64_t BufferBytes(const CoursewareFile* cw);
std::uint32_t WindowCapacity(const CoursewareFile* cw);
std::uint32_t LongTextChars(const ChapterEntry& e);
bool LongTextInB(const ChapterEntry& e);
bool CheckChapter(CoursewareFile* cw, int chapter);
std::uint32_t AudioTableOffset(CoursewareFile* cw, const ChapterEntry& e);

}  // namespace lrx::textcw
