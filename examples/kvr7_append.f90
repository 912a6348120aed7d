! SPDX-License-Identifier: MIT
! A second run of the analysis program in miniature, in Fortran: appends the load case SWAY
! (number 3), the block of kvr7_demo.f90 pushed sideways, with its nodal displacements, to
! the model DEMO that kvr7-demo-fortran wrote, through the module kvr7dbio alone.
!
! Usage: kvr7-append-fortran
!
! The current directory holds DEMO.M71 and DEMO.V71. An append sends no mesh: the model
! header names the model with the opcode KVR_OPCODE_APPEND, and the results datasets
! follow it; the nodes and elements stay as the first run wrote them. The messages go to
! append.msg. The names of the model's files and of the message file are printed, one a
! line. When a routine refuses (an append to a model that is not there answers 37, a load
! case that is already in the model 235), the program prints its name and the code it
! answered, and stops with status 1.
program kvr7_append_fortran
  use kvr7dbio
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_float
  use, intrinsic :: iso_fortran_env, only: error_unit
  implicit none

  integer(c_int32_t), parameter :: MSG = 20, DB8 = 18, DB7 = 17, TEMP = 31
  integer, parameter :: N = 3  ! elements along each edge of the block kvr7-demo-fortran wrote
  character(len=8), parameter :: DISPL(3) = [character(len=8) :: 'DX', 'DY', 'DZ']
  integer(c_int32_t) :: ierr, opened
  real(c_float) :: values(3)
  integer :: i, j, k

  call open_file(MSG, 'append.msg')
  call open_file(TEMP, ' ')
  ! The database alone (no neutral unit): the neutral text file of the first run stays as
  ! it is.
  call dll_diini2(KVR_OUTPUT_DATABASE, DB8, DB7, 0, [TEMP], 1, 0, 5, MSG, 99, 2040, ierr)
  call check(ierr, 'dll_diini2', 'IERR')
  call dll_didbi(0, opened, ' ', ' ', 0, ierr)
  call check(ierr, 'dll_didbi', 'IERR')

  ! The model header with the opcode append opens DEMO, and the load case's first dataset
  ! follows it on the same unit (a results header takes the opcode create).
  call dll_dihed2(KVR_DATASET_MODEL, KVR_OPCODE_APPEND, 'DEMO', 0.0, 0, ' ', 0, ' ', ierr, TEMP)
  call check(ierr, 'dll_dihed2', 'IERR')
  call dll_dihed2(KVR_DATASET_RESULTS, KVR_OPCODE_CREATE, 'SWAY', 3.0, 3, 'Load case SWAY', 0, &
                  ' ', ierr, TEMP)
  call check(ierr, 'dll_dihed2', 'IERR')
  call dll_dirha('DISPL', 3, KVR_RESULTS_NODAL, 0, ierr, TEMP)
  call check(ierr, 'dll_dirha', 'IERR')
  do k = 1, 3
    call dll_dirhb(DISPL(k), 1, KVR_COMPONENT_INDEX_6, int(k, c_int32_t), 0, KVR_COMPONENT_SENT, &
                   ' ', ' ', ierr, TEMP)
    call check(ierr, 'dll_dirhb', 'IERR')
  end do
  ! The block leans along y, more the higher the node.
  do k = 0, N
    do j = 0, N
      do i = 0, N
        values = [0.0, 0.001 * real(k * k), 0.0]
        call dll_dinia(int(1 + i + (N + 1) * (j + (N + 1) * k), c_int32_t), values, 3, ierr, TEMP)
        call check(ierr, 'dll_dinia', 'IERR')
      end do
    end do
  end do
  call dll_dilim(ierr, TEMP)
  call check(ierr, 'dll_dilim', 'IERR')

  call dll_distp(ierr)
  call check(ierr, 'dll_distp', 'IERR')
  call close_file(TEMP)
  call close_file(MSG)
  print '(a)', 'DEMO.M71', 'DEMO.V71', 'append.msg'

contains

  ! Stops the program when CODE is not 0, naming the routine that answered it.
  subroutine check(code, routine, what)
    integer(c_int32_t), intent(in) :: code
    character(len=*), intent(in) :: routine, what
    if (code == 0) return
    write (error_unit, '(a, i0)') 'kvr7-append-fortran: ' // routine // ' answered ' // what // &
        ' ', code
    stop 1
  end subroutine

  ! Opens NAME on UNIT as a new formatted file, or a blank NAME as a scratch stream
  ! (unformatted: a temporary unit).
  subroutine open_file(unit, name)
    integer(c_int32_t), intent(in) :: unit
    character(len=*), intent(in) :: name
    integer(c_int32_t) :: iostat
    if (name == ' ') then
      call dll_opntldbf(unit, 0, ' ', 2, 1, 1, 0, iostat)
    else
      call dll_opntldbf(unit, 2, name, 1, 2, 1, 0, iostat)
    end if
    call check(iostat, 'dll_opntldbf', 'IOSTAT')
  end subroutine

  subroutine close_file(unit)
    integer(c_int32_t), intent(in) :: unit
    integer(c_int32_t) :: iostat
    call dll_clstldbf(unit, iostat)
    call check(iostat, 'dll_clstldbf', 'IOSTAT')
  end subroutine

end program kvr7_append_fortran
