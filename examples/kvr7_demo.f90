! SPDX-License-Identifier: MIT
! An analysis program in miniature, in Fortran: writes the block of kvr7_demo.c, 3 x 3 x 3
! HE8 elements (64 nodes) clamped at x = 0, with the results of two load cases, TIP (the
! block bent downwards) and UPLIFT (bent upwards, twice as far), each with its nodal
! displacements and its element stresses, to the model database DEMO and to a neutral
! text file, through the module kvr7dbio ("use kvr7dbio") alone.
!
! Usage: kvr7-demo-fortran
!
! The files go to the current directory: DEMO.M71 and DEMO.V71 (the database), demo.neu
! (the neutral text file), demo.msg (the writing road's messages) and demo.log (the
! progress log); those of a previous run there are removed first. The name of each file
! is printed, one a line. When a routine refuses, the program prints its name and the
! code it answered, and stops with status 1.
!
! Texts are passed as they are, literals among them: the module gives the library a
! blank-padded copy of each at the length the routine takes. Every unit the library
! writes or reads is opened with dll_opntldbf, never with the program's own OPEN.
program kvr7_demo_fortran
  use kvr7dbio
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_float
  use, intrinsic :: iso_fortran_env, only: error_unit
  implicit none

  integer(c_int32_t), parameter :: MSG = 20, LOGFILE = 21, NEU = 22, DB8 = 18, DB7 = 17
  integer(c_int32_t), parameter :: UNITS(2) = [31, 32]
  integer, parameter :: N = 3  ! elements along each edge of the block
  character(len=8), parameter :: FILES(5) = [character(len=8) :: 'DEMO.M71', 'DEMO.V71', &
      'demo.neu', 'demo.msg', 'demo.log']
  integer :: k
  integer(c_int32_t) :: ierr, opened

  ! A create over the database files of an earlier run would be refused.
  do k = 1, size(FILES)
    call remove_file(trim(FILES(k)))
  end do

  call open_file(MSG, 'demo.msg')
  call open_file(LOGFILE, 'demo.log')
  call open_file(NEU, 'demo.neu')
  call open_file(UNITS(1), ' ')
  call open_file(UNITS(2), ' ')

  ! Both outputs, the database and the neutral file (LUOPT KVR_OUTPUT_BOTH); number
  ! format 5, messages to demo.msg alone (99: no second unit), pages of 2040 words.
  call dll_diini2(KVR_OUTPUT_BOTH, DB8, DB7, NEU, UNITS, size(UNITS, kind=c_int32_t), 0, &
                  5, MSG, 99, 2040, ierr)
  call check(ierr, 'dll_diini2', 'IERR')
  call dll_didbi(0, opened, ' ', ' ', 0, ierr)
  call check(ierr, 'dll_didbi', 'IERR')
  call dll_wrttllog(LOGFILE, 1, 1, 1, 'STATIC')
  call dll_wrttllog(LOGFILE, 2, 1, 1, 'STATIC')

  call write_mesh()
  call write_load_case('TIP', 1, -1.0)
  call write_load_case('UPLIFT', 2, 2.0)

  call dll_distp(ierr)
  call check(ierr, 'dll_distp', 'IERR')
  call close_file(UNITS(1))
  call close_file(UNITS(2))
  call close_file(NEU)
  call close_file(LOGFILE)
  call close_file(MSG)
  do k = 1, size(FILES)
    print '(a)', trim(FILES(k))
  end do

contains

  ! Stops the program when CODE is not 0, naming the routine that answered it.
  subroutine check(code, routine, what)
    integer(c_int32_t), intent(in) :: code
    character(len=*), intent(in) :: routine, what
    if (code == 0) return
    write (error_unit, '(a, i0)') 'kvr7-demo-fortran: ' // routine // ' answered ' // what // &
        ' ', code
    stop 1
  end subroutine

  ! Removes the file NAME when there is one (a file of no unit of the library).
  subroutine remove_file(name)
    character(len=*), intent(in) :: name
    integer :: unit, iostat
    open (newunit=unit, file=name, status='old', iostat=iostat)
    if (iostat == 0) close (unit, status='delete')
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

  ! Opens a dataset of KEY named NAME on UNIT; a results dataset belongs to load case
  ! NUMBER, whose value (a time, a load factor) is VALUE.
  subroutine header(key, name, title, number, value, unit)
    integer(c_int32_t), intent(in) :: key, number, unit
    character(len=*), intent(in) :: name, title
    real(c_float), intent(in) :: value
    integer(c_int32_t) :: ierr
    call dll_dihed2(key, KVR_OPCODE_CREATE, name, value, number, title, 0, ' ', ierr, unit)
    call check(ierr, 'dll_dihed2', 'IERR')
  end subroutine

  subroutine process(unit)
    integer(c_int32_t), intent(in) :: unit
    integer(c_int32_t) :: ierr
    call dll_dilim(ierr, unit)
    call check(ierr, 'dll_dilim', 'IERR')
  end subroutine

  ! The results attribute NAME of results type IRTYPE: one component of type CTYPE per
  ! name of COMPONENTS, with INDEX1 and INDEX2 each.
  subroutine attribute(name, irtype, ctype, components, index1, index2, unit)
    character(len=*), intent(in) :: name
    integer(c_int32_t), intent(in) :: irtype, ctype, unit
    character(len=*), intent(in) :: components(:)
    integer(c_int32_t), intent(in) :: index1(:), index2(:)
    integer(c_int32_t) :: ierr
    integer :: k
    call dll_dirha(name, size(components, kind=c_int32_t), irtype, 0, ierr, unit)
    call check(ierr, 'dll_dirha', 'IERR')
    do k = 1, size(components)
      call dll_dirhb(components(k), 1, ctype, index1(k), index2(k), KVR_COMPONENT_SENT, ' ', &
                     ' ', ierr, unit)
      call check(ierr, 'dll_dirhb', 'IERR')
    end do
  end subroutine

  ! The number of the node at grid position (I, J, K), each 0 to N.
  integer(c_int32_t) function node_at(i, j, k)
    integer, intent(in) :: i, j, k
    node_at = int(1 + i + (N + 1) * (j + (N + 1) * k), c_int32_t)
  end function

  integer(c_int32_t) function element_at(i, j, k)
    integer, intent(in) :: i, j, k
    element_at = int(1 + i + N * (j + N * k), c_int32_t)
  end function

  ! The model header, its nodes and its elements: the header and the nodes on one unit,
  ! so that the nodes' dataset creates the model.
  subroutine write_mesh()
    integer(c_int32_t) :: ierr, nodes(8)
    integer :: i, j, k
    call header(KVR_DATASET_MODEL, 'DEMO', 'Demonstration block', 0, 0.0, UNITS(1))
    call header(KVR_DATASET_COORDINATES, ' ', ' ', 0, 0.0, UNITS(1))
    do k = 0, N
      do j = 0, N
        do i = 0, N
          call dll_dicor(node_at(i, j, k), real(i, c_float), real(j, c_float), &
                         real(k, c_float), 0, ierr, UNITS(1))
          call check(ierr, 'dll_dicor', 'IERR')
        end do
      end do
    end do
    call process(UNITS(1))

    call header(KVR_DATASET_TOPOLOGY, ' ', ' ', 0, 0.0, UNITS(2))
    do k = 0, N - 1
      do j = 0, N - 1
        do i = 0, N - 1
          ! HE8: the base anticlockwise seen from above, then the top (docs/reference.md).
          nodes = [node_at(i, j, k), node_at(i + 1, j, k), node_at(i + 1, j + 1, k), &
                   node_at(i, j + 1, k), node_at(i, j, k + 1), node_at(i + 1, j, k + 1), &
                   node_at(i + 1, j + 1, k + 1), node_at(i, j + 1, k + 1)]
          call dll_ditop(element_at(i, j, k), KVR_ELEMENT_HE8, 1, 1, nodes, 0, ierr, UNITS(2))
          call check(ierr, 'dll_ditop', 'IERR')
        end do
      end do
    end do
    call process(UNITS(2))
  end subroutine

  ! Load case NAME, number NUMBER: the free end moved by FACTOR x 0.001 x x**2 along z,
  ! the stresses of that bending. Its two datasets carry the same NAME and NUMBER.
  subroutine write_load_case(name, number, factor)
    character(len=*), intent(in) :: name
    integer(c_int32_t), intent(in) :: number
    real, intent(in) :: factor
    character(len=8), parameter :: DISPL(3) = [character(len=8) :: 'DX', 'DY', 'DZ']
    character(len=8), parameter :: STRESS(6) = [character(len=8) :: 'SX', 'SY', 'SZ', &
        'SXY', 'SYZ', 'SZX']
    integer(c_int32_t) :: ierr
    real(c_float) :: values(6), bending
    integer :: i, j, k

    call dll_wrttllog(LOGFILE, 3, number, 1, 'STATIC')
    call header(KVR_DATASET_RESULTS, name, 'Load case ' // name, number, real(number, c_float), &
                UNITS(1))
    call attribute('DISPL', KVR_RESULTS_NODAL, KVR_COMPONENT_INDEX_6, DISPL, [1, 2, 3], &
                   [0, 0, 0], UNITS(1))
    do k = 0, N
      do j = 0, N
        do i = 0, N
          values(1:3) = [0.0, 0.0, factor * 0.001 * real(i * i)]
          call dll_dinia(node_at(i, j, k), values, 3, ierr, UNITS(1))
          call check(ierr, 'dll_dinia', 'IERR')
        end do
      end do
    end do
    call process(UNITS(1))

    ! One set of six stresses per element, at its centre (one layer).
    call header(KVR_DATASET_RESULTS, name, 'Load case ' // name, number, real(number, c_float), &
                UNITS(2))
    call attribute('STRESS', KVR_RESULTS_LAYERS, KVR_COMPONENT_PAIR_4, STRESS, &
                   [1, 2, 3, 1, 2, 3], [1, 2, 3, 2, 3, 1], UNITS(2))
    do k = 0, N - 1
      do j = 0, N - 1
        do i = 0, N - 1
          bending = -factor * 10.0 * real(N - i) * (real(k) + 0.5 - 0.5 * real(N))
          values = [bending, 0.0, 0.0, -factor, 0.0, 0.0]
          call dll_diech(element_at(i, j, k), KVR_ELEMENT_HE8, 1, 0, 1, 0, 0, ierr, UNITS(2))
          call check(ierr, 'dll_diech', 'IERR')
          call dll_diecr(element_at(i, j, k), values, 6, ierr, UNITS(2))
          call check(ierr, 'dll_diecr', 'IERR')
        end do
      end do
    end do
    call process(UNITS(2))
  end subroutine

end program kvr7_demo_fortran
