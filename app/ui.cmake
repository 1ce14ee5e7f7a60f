# The program Varnell: the windows, dialogs and commands (varnell_ui, linked by the widget
# tests as well) on top of varnell_core, and the start-up in main.cpp. The data files are
# copied beside the executable, so that the program runs from the build tree.
find_package(Qt6 REQUIRED COMPONENTS Network)

add_library(varnell_ui STATIC
    image/export_options_dialogs.cpp
    image/picture_kit.cpp
    image/picture_preview.cpp
    lang/form_translator.cpp
    lang/message_functions.cpp
    lang/tip_box.cpp
    shell/dialog_seam.cpp
    shell/drag_drop.cpp
    shell/file_commands.cpp
    shell/help_viewer.cpp
    shell/icons.cpp
    shell/main_actions.cpp
    shell/main_texts.cpp
    shell/mdi_parent.cpp
    shell/placeholder_image_window.cpp
    shell/recent_files.cpp
    shell/single_instance.cpp
    shell/update_controls.cpp
    shell/window_settings.cpp
)
target_link_libraries(varnell_ui
    PUBLIC varnell_core varnell_gui Qt6::Widgets Qt6::PrintSupport Qt6::Network
    PRIVATE varnell_warnings)

add_executable(Varnell main.cpp)
target_link_libraries(Varnell PRIVATE varnell_ui varnell_warnings)

# Language files, examples and help beside the executable (the program folder of a build).
set(varnell_data_dir ${PROJECT_SOURCE_DIR}/data)
add_custom_target(varnell_data ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Language
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Language
            $<TARGET_FILE_DIR:Varnell>/Language
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Images
            $<TARGET_FILE_DIR:Varnell>/Images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/help $<TARGET_FILE_DIR:Varnell>
    COMMENT "Copying the program's data files beside Varnell")
add_dependencies(Varnell varnell_data)

# Colour collections: the palette strip, the colour dialog, the collection commands and
# organizer; the shipped collections beside the program.
target_sources(varnell_ui PRIVATE shell/palette_panel.cpp shell/col_select.cpp shell/collection_clipboard.cpp shell/collection_commands.cpp shell/collection_organizer.cpp)
add_custom_command(TARGET varnell_data POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Collection
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Collection
            $<TARGET_FILE_DIR:Varnell>/Collection)
