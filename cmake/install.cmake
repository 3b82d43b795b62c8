# `cmake --install` puts the four programs under the prefix, each with a
# manual page made from its --help text when the program is built, and the
# programs' help files in share/tov/help, where an installed program finds
# them beside its bin directory.
include(GNUInstallDirs)

set(tov_programs tovreprt tovtally tovcdesc tovmenup)
set(tov_summaries
  "a teacher's activity reports for one class"
  "fold activity logs into the courseware summary files"
  "edit a class's description and message permission"
  "rebuild every menu file from new menu templates")

set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(p IN ZIP_LISTS tov_programs tov_summaries)
  if(NOT TARGET ${p_0})
    continue()
  endif()
  set(page ${man_dir}/${p_0}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND sh -c [["$1" --help > "$3.help" && "$1" --version > "$3.version" && "$2" "$4" "$5" "$3.help" "$3.version" > "$3"]]
            sh $<TARGET_FILE:${p_0}> $<TARGET_FILE:tovman> ${page} ${p_0} ${p_1}
    DEPENDS ${p_0} tovman
    COMMENT "Manual page ${p_0}.1"
    VERBATIM)
  list(APPEND man_pages ${page})
  install(TARGETS ${p_0} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/logreview/help/ ${PROJECT_SOURCE_DIR}/classdesc/help/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tov/help)

if(TOV_TESTS)
  add_test(NAME install.man_pages_and_help
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${tov_programs})
endif()
