// The tables an issue gives the program, under the names zulander-kit writes
// them by (content::TableImages): the page lays an issue's own over them
// before the program starts (page/zulander-page.js), as the kit writes them
// into the sections of a desktop program.
#include <emscripten.h>

#include <cstdint>

#include "ballot/ballot_page.h"
#include "content/content_tables.h"
#include "machine/title_picture.h"
#include "music/tune_table.h"
#include "quiz/quiz_page.h"
#include "shell/logo_page.h"

namespace {

// As the page reads it: three 32-bit words.
struct Table {
  const char* name;
  const void* at;
  uint32_t size;
};

#define ZUL_TABLE(space, name) {#name, &space::name, sizeof space::name}
const Table kTables[] = {
    ZUL_TABLE(content, ContentLength), ZUL_TABLE(content, ContentChecksum), ZUL_TABLE(content, MenuTable),
    ZUL_TABLE(content, SectionOffset), ZUL_TABLE(content, DayTable),        ZUL_TABLE(shell, LogoPage),
    ZUL_TABLE(quiz, QuizPage),         ZUL_TABLE(quiz, QuizLayout),         ZUL_TABLE(ballot, BallotPage),
    ZUL_TABLE(ballot, BallotLayout),   ZUL_TABLE(music, TuneTable),         ZUL_TABLE(music, TuneBodies),
    ZUL_TABLE(machine, TitlePicture),  ZUL_TABLE(machine, TitlePalette),
};
#undef ZUL_TABLE

static_assert(sizeof(Table) == 12);

}  // namespace

// The tables; their bytes' count in *size.
extern "C" EMSCRIPTEN_KEEPALIVE const Table* zul_issue_tables(int* size) {
  *size = static_cast<int>(sizeof kTables);
  return kTables;
}
