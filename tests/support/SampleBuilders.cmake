# The sample installation's builders (SampleInstallBuilder and what it
# writes with), a library of their own that needs no GoogleTest: the tests
# link it through calvorn_test_support, and tools/write-sample writes the
# sample with it in every configuration (./dev run's too). A builder that
# the sample comes to use joins this list.
set(CALVORN_SAMPLE_BUILDER_SOURCES)
foreach(_name
        AnimStreamBuilder AviBuilder CentrifugeConfigWriter CollisionMeshBuilder DataPackageBuilder EntityResourceBuilder
        FakeAnimation FakeXQFiles FakeXQPlatform GuiFontBuilder GuiScriptWriter HackingLayoutWriter
        HeadlessEngine InteractableModelBuilder LipSyncWriter MaterialHeaderBuilder MemoryFile
        MemoryLogic Mp3Maker NumberedTextWriter PackWriter PdaWorld ProjectTestWorld
        SampleInstallBoxPuzzle SampleInstallBuilder SampleInstallBuilderAmbient SampleInstallBuilderTitle
        SampleInstallCentrifuge
        SampleInstallCityMap SampleInstallConversation SampleInstallCrateSpots SampleInstallDoor
        SampleInstallFloorArea SampleInstallHero SampleInstallInventory SampleInstallOptions SampleInstallPda
        SampleInstallPostEffect
        SampleInstallRowSteps SampleInstallSlice SampleInstallWiring ScreenFileWriter ScriptAssembler ScriptFixture
        SetImageBuilder SetLoadingPlatform SetsLogic SetsWorld SkeletonBuilder StoredBlockWriter
        WaveWriter)
  list(APPEND CALVORN_SAMPLE_BUILDER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_name}.cpp)
endforeach()
add_library(calvorn_sample_builders STATIC ${CALVORN_SAMPLE_BUILDER_SOURCES})
target_include_directories(calvorn_sample_builders PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(calvorn_sample_builders PUBLIC game)
calvorn_unity(calvorn_sample_builders BY_LAYER)
target_compile_options(calvorn_sample_builders PRIVATE ${CALVORN_TEST_CODE_OPTIONS})
# The AVI builder encodes Motion JPEG movies with FFmpeg's encoder and muxer,
# through the entry points the platform opens.
target_include_directories(calvorn_sample_builders PRIVATE
                           $<TARGET_PROPERTY:PkgConfig::FFMPEG,INTERFACE_INCLUDE_DIRECTORIES>)
# The sample's MP3 voice and the sound tests' MP3s are encoded with
# libmp3lame (found, so that the package check sees which package it needs).
find_library(CALVORN_MP3LAME_LIBRARY mp3lame REQUIRED)
target_link_libraries(calvorn_sample_builders PUBLIC ${CALVORN_MP3LAME_LIBRARY})
