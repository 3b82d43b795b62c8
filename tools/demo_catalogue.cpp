/*
 * Holds the constant tables from which the demo class is assembled. The roster code picks names by
 * random index and the program list takes plans from the front, so the order and size of these
 * tables are part of what a seed produces: moving an entry changes the generated data. The array
 * sizes are repeated in the header, and an initialiser shorter than its size would leave null
 * pointers at the end.
 */
#include "tools/demo_catalogue.h"

namespace demo {

// demo_programs takes the first options.programs entries, so a plan's position decides whether a
// smaller class includes it. Position also decides the title: with long titles on, the plans at
// even indexes 0, 2, 4 and 6 use the long one. The three flags after the titles letter units,
// lessons and activities in that order; WORDBLD letters its units and activities but not its
// lessons.
const std::array<program_plan, program_count> program_plans = {{
    {"FRACFUN", "Fractions Fun", "Fractions Fun: Parts of a Whole, Bk 1",  // 37
     false, false, false, 80, true,
     {"Halves and Quarters", "Equivalent Fractions", "Adding Fractions"},
     {"Introduction", "Guided Practice", "Challenge Round", "Review"},
     {"Picture Match", "Number Line", "Quick Quiz"}},
    {"WORDBLD", "Word Builder", "Word Builder - Prefixes & Suffixes II",  // 37
     true, false, true, 75, false,
     {"Short Vowels", "Blends and Digraphs", "Prefixes and Suffixes"},
     {"Listen and Build", "Word Families", "Sentence Fill-In", "Spelling Check"},
     {"Build the Word", "Sort the Words", "Missing Letter"}},
    {"MATHFACT", "Math Facts Drill", "Math Facts Drill: Multiplication Table",  // 38
     false, false, false, 90, true,
     {"Addition to 20", "Subtraction to 20", "Multiplication Tables"},
     {"Warm-Up", "Timed Drill", "Mixed Facts", "Beat the Clock"},
     {"Flash Cards", "Timed Test", "Fact Families"}},
    {"READCOMP", "Reading Comprehension", "Reading Comprehension Level 5 - Stories and Articles",
     true, true, true, 70, false,
     {"Main Idea", "Details and Sequence", "Drawing Conclusions"},
     {"The Lost Kite", "A Trip to the Zoo", "The Busy Beaver", "Storm Warning"},
     {"Read the Story", "Answer Questions", "Vocabulary"}},
    {"SPELLIT", "Spelling Bee", "Spelling Bee: Grade Five Word Lists 1-36",  // 40
     false, false, true, 85, true,
     {"Word List 1-12", "Word List 13-24", "Word List 25-36"},
     {"Week One", "Week Two", "Week Three", "Test Week"},
     {"Hear and Spell", "Unscramble", "Proofread"}},
    {"MAPSKILL", "Map Skills", "Map Skills and Geography of North America",  // 41
     true, false, false, 80, false,
     {"Directions and Compass", "Map Keys and Symbols", "Latitude and Longitude"},
     {"Finding North", "Reading the Key", "Using a Grid", "Plan a Route"},
     {"Explore", "Practice", "Map Test"}},
    {"SCILAB", "Science Lab: Plants", "Science Laboratory: Plants, Seeds and Their Habitats",
     false, true, true, 75, false,
     {"Parts of a Plant", "Seeds and Growing", "Plant Habitats"},
     {"Roots and Stems", "Leaves and Light", "From Seed to Sprout", "Deserts and Wetlands"},
     {"Observe", "Experiment", "Check Your Facts"}},
    {"TYPING", "Keyboarding Basics", "Keyboarding Basics: Home Row to Speed Typing",  // 44
     false, false, false, 0xFF, true,
     {"Home Row", "Top Row", "Bottom Row"},
     {"Left Hand", "Right Hand", "Both Hands", "Speed Test"},
     {"Key Drill", "Word Drill", "Timed Typing"}},
}};

// Only the letters of a name enter the user id, so "O'Brien" becomes OBRIEN and "Van Dyke" becomes
// VANDYKE, while the roster name keeps its apostrophe or space.
const std::array<const char*, 48> last_names = {
    "Adams",  "Baker",   "Brown",   "Carter",   "Chen",    "Clark",    "Davis",   "Doe",
    "Evans",  "Fischer", "Garcia",  "Green",    "Hall",    "Harris",   "Hughes",  "Jackson",
    "Jones",  "Kelly",   "Kim",     "Lee",      "Lopez",   "Martin",   "Miller",  "Moore",
    "Murphy", "Nguyen",  "O'Brien", "Parker",   "Patel",   "Perez",    "Quinn",   "Reed",
    "Rivera", "Roberts", "Sanchez", "Schmidt",  "Scott",   "Taylor",   "Thomas",  "Turner",
    "Walker", "Ward",    "Watson",  "White",    "Wilson",  "Wright",   "Young",   "Van Dyke",
};

// The first character goes into the user id as it stands, so it has to be a capital letter. With
// 48 last names there are 48 * 48 = 2304 pairs, far more than the largest class, so the search for
// unused pairs can finish. Pairs are told apart by index, so a name listed twice could give two
// students the same full name.
const std::array<const char*, 48> first_names = {
    "Aaron",  "Alice",   "Amy",    "Ann",     "Ben",     "Beth",   "Brian",  "Carlos",
    "Carol",  "Chris",   "Dana",   "David",   "Diane",   "Emily",  "Eric",   "Frank",
    "Grace",  "Hannah",  "Ian",    "Jack",    "Jamal",   "Jenny",  "Jose",   "Julie",
    "Kevin",  "Laura",   "Li",     "Lisa",    "Maria",   "Mark",   "Mary",   "Matt",
    "Megan",  "Nick",    "Nora",   "Omar",    "Paul",    "Peter",  "Rachel", "Rosa",
    "Sam",    "Sarah",   "Steve",  "Tina",    "Tom",     "Tony",   "Wendy",  "Mary Jo",
};

// Some texts carry the score mark and some do not, and some lack a final period, so the comments
// vary in both ways. A percent sign cannot be used here as ordinary text, because it marks the
// place of the score.
const std::array<const char*, 12> good_comments = {
    "Excellent work! Score: %.",
    "Great job - all items completed",
    "Mastered this activity with a score of %.",
    "Very good. Ready for the next lesson.",
    "Nice work, keep it up!",
    "Scored % on the first try.",
    "Strong effort on every item",
    "Finished ahead of time.",
    "Well done. Score %.",
    "Good concentration throughout the activity.",
    "Completed without hints",
    "Superb! Moved on to the next level.",
};

// The same rules hold here as for the good comments.
const std::array<const char*, 10> weak_comments = {
    "Needs more practice. Score: %.",
    "Try this lesson again",
    "Had trouble with the last few items.",
    "Used several hints; review suggested.",
    "Score % - below mastery.",
    "Keep practicing, you are improving",
    "Stopped before the end of the activity.",
    "Review the examples with the teacher.",
    "Some careless mistakes",
    "Almost there! Score %.",
};

}  // namespace demo
